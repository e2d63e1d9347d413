-- Which content this launch runs: the version the last update installed, and a module and a
-- data file that an update can change or add.
local news = require "c347e2f1c99fe32d7eb6c7b4735facd2.demo.news"

print("demo: content version " .. UtilsWaper.getMVDVersion() .. ", news: " .. news.headline)
local ok, tips = pcall(require, "c347e2f1c99fe32d7eb6c7b4735facd2.demo.tips")
if ok then print("demo: tip of the day: " .. tips[1]) end
return {}
