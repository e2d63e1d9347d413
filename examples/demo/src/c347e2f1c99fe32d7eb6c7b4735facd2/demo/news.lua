-- Replaced by content updates (examples/demo/run.sh publishes a version that changes it).
return { headline = "shipped with the app" }
