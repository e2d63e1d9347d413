#pragma once

// Registers the Wraper components for scene and template files.
void registerWraperComponents();
