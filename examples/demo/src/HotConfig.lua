-- Configuration module: read by the host at boot, before anything else runs.
_h_c_ = {
  h = "127.0.0.1:8080",     -- file server (host:port)
  h_m = "127.0.0.1:8080",   -- manifest server
  d = "demo",               -- this game's path segment on both servers
  u = "https://example.invalid/install",
}
_t_s_ = { f_id = "demo-flyer", a_to = "demo-token", h_id = "demo-help", isDebug = true }
_GAME_ID = "luahost-demo"
_GAME_CHANNEL = "desktop"
