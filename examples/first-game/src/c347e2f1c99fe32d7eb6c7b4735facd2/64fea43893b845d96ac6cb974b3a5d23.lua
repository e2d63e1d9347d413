-- The entry module: a panel and a button; a tap on the button slides the panel across.
local V2 = Engine.Vector2

-- Taps reach buttons through an event system and the canvas's raycaster.
Engine.GameObject("EventSystem"):AddComponent(Engine.EventSystems.EventSystem)
local canvas = Engine.GameObject("Canvas")
canvas:AddComponent(Engine.UI.Canvas)
canvas:AddComponent(Engine.UI.GraphicRaycaster)

-- A child rectangle of `parent` at `pos` (from the parent's centre) of size `size`.
local function box(name, parent, pos, size, color)
  local go = Engine.GameObject(name)
  go.transform:SetParent(parent.transform, false)
  local rect = go:AddComponent(Engine.RectTransform)
  rect.anchoredPosition = pos
  rect.sizeDelta = size
  go:AddComponent(Engine.UI.Image).color = color
  return go, rect
end

local panel, panelRect = box("Panel", canvas, V2(-400, 100), V2(300, 200),
                             Engine.Color(0.2, 0.4, 0.9, 1))
local go = box("Go", canvas, V2(0, -250), V2(240, 90), Engine.Color(1, 0.6, 0.1, 1))
local label = Engine.GameObject("Label")
label.transform:SetParent(go.transform, false)
local labelRect = label:AddComponent(Engine.RectTransform)
labelRect.anchorMin, labelRect.anchorMax, labelRect.sizeDelta = V2(0, 0), V2(1, 1), V2(0, 0)
local text = label:AddComponent(Engine.UI.Text)
text.text, text.fontSize, text.alignment = "Go", 40, "MiddleCenter"
text.color = Engine.Color(0, 0, 0, 1)
text.raycastTarget = false

go:AddComponent(Engine.UI.Button).onClick:AddListener(function()
  print("tapped at frame " .. Engine.Time.frameCount)
  panelRect:TweenAnchorPos(V2(400, 100), 0.5):SetEase(Engine.Tweening.Ease.OutQuad)
    :OnComplete(function() print("panel moved at frame " .. Engine.Time.frameCount) end)
end)
print("ready")
