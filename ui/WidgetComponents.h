#pragma once

// Registers the UI widget components with their scene fields, so that scenes, templates and
// addComponent by name can make them, and sends the prize wheel's clicks to the sound manager.
// Safe to call more than once.
void registerWidgetComponents();
