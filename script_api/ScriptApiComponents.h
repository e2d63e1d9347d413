#pragma once

// Registers the script utility components with their scene fields.
void registerScriptApiComponents();
