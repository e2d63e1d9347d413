-- Asset bundles: load the manifest, take a template from a bundle, switch to a scene kept in
-- a bundle (with progress), then spawn and recycle pooled copies of the template.
local part = {}
local pool = nil
local lastTenth = -1
local spawned = {}
local phase = "manifest"
local coinSound = nil
local wait = 0

function demo_bundle_ready(name)
  print("demo: bundle manifest " .. name .. " loaded")
  ResourceWaper.Instantiate("common.ab", "motd", "demo_bundle_motd")
  -- A sound of the bundle comes as an Engine.AudioClip, ready for a source.
  ResourceWaper.Instantiate("common.ab", "sounds/coin", "demo_bundle_sound")
  ResourceWaper.Instantiate("arena.ab", "Coin", "demo_bundle_template", "coins")
end

function demo_bundle_motd(asset)
  print("demo: bundle text asset " .. asset.name .. ": " .. asset.text:gsub("%s+$", ""))
end

function demo_bundle_sound(clip)
  local go = Engine.GameObject("CoinSound")
  Engine.Object.DontDestroyOnLoad(go)
  coinSound = go:AddComponent(Engine.AudioSource)
  coinSound.clip = clip
  print(string.format("demo: bundle sound sounds/coin, %.2f s", clip.length))
end

function demo_bundle_template(coin, poolName, ab)
  print("demo: bundle template " .. coin.name .. " from " .. ab)
  coin:SetActive(false)
  Engine.Object.DontDestroyOnLoad(coin)
  pool = EzResourceManager.Instance
  -- The pool lives on an object kept across scene loads; its first copy makes it.
  local first = pool:GetObjectFromPool(poolName, coin, false, 2)
  pool:ReturnObjectToPool(first)
  phase = "scene"
  ResourceWaper.InstantiateScene("Arena", "Arena", "demo_bundle_scene", "demo_bundle_progress")
end

function demo_bundle_progress(p)
  local tenth = math.floor(p * 10)
  if tenth ~= lastTenth then
    lastTenth = tenth
    print(string.format("demo: bundle scene progress %.0f%%", p * 100))
  end
end

-- The arena's HUD (a canvas of the scene file) counts the coins out and lights a slot for each;
-- the slots show the coin sprite of the common bundle, cut from its image icons/coin.
local function showCoins(n)
  local count = Engine.GameObject.Find("CoinCount")
  if count then count:GetComponent(Engine.UI.Text).text = "coins out: " .. n end
  for i = 1, 4 do
    local slot = Engine.GameObject.Find("Slot" .. i)
    if slot then
      slot:GetComponent(Engine.UI.Image).color =
        i <= n and Engine.Color(1, 0.8, 0.25, 1) or Engine.Color(0.3, 0.3, 0.34, 1)
    end
  end
end

function demo_bundle_scene()
  print("demo: bundle scene Arena active, floor found: " .. tostring(Engine.GameObject.Find("Floor") ~= nil))
  phase = "spawn"
end

ResourceWaper.init("android", "demo.mfest", "demo_bundle_ready")

function part.update(dt)
  if phase ~= "spawn" then return end
  wait = wait + dt
  if wait < 0.5 then return end
  wait = 0
  if #spawned < 4 then
    local c = pool:GetObjectFromPool("coins", nil, true, 0)
    c:GetComponent(RecyleInterface):Reuse()
    spawned[#spawned + 1] = c
    showCoins(#spawned)
    if coinSound then coinSound:Play() end
    print("demo: pooled coin " .. #spawned .. " out (" .. c.name .. ")")
  else
    for _, c in ipairs(spawned) do
      c:GetComponent(RecyleInterface):Recyle()
      pool:ReturnObjectToPool(c)
    end
    print("demo: " .. #spawned .. " pooled coins back; pool destroyed: " ..
          tostring(pool:CheckAndDestroyPool(spawned[1])))
    spawned = {}
    showCoins(0)
    phase = "done"
  end
end

return part
