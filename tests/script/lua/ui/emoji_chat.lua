-- A chat line of emoji text: emoji in mixed Chinese and Latin text, a clickable name that wraps,
-- and markup that is broken in every way.
local table_text = table.concat({
  "id\tname\tcount\tx\ty\tsize_x\tsize_y\tflags",
  "1\tsmile\t1\t0\t0\t0.25\t0.25\t1",
  "2\theart\t1\t0.25\t0\t0.25\t0.25\t1",
  "3\tbanner\t3\t0\t0.25\t0.25\t0.25\t4",
}, "\n")

local pixels = require("lib.pixels")
local function expect(x, y, er, eg, eb, what) pixels.expect(x, y, er, eg, eb, what, 16) end

-- The three share one text, so they run one after the other.
local function EmojiLandsOnItsPlace()
  EmojiTextSpace.EmojiText.BuildEmojiLookUp(table_text)
  text.text = "你好 <color=#00ff00>abc</color>\n世界[smile]"
  frames(3)
  local x, y, w, h = emoji_screen(text)
  assert(x, "an emoji quad is drawn")
  local r, g, b = read_pixel(math.floor(x), math.floor(y))
  assert(r > 200 and g > 120 and b < 60,
         string.format("the smile's yellow face at %d,%d: got %d %d %d", x, y, r, g, b))
  -- The shadow falls 4 right and 4 down: past the emoji's lower right corner it would show.
  expect(x + w / 2 + 2, y - h / 2 + 1, 128, 128, 128, "no shadow beside the emoji")
end

local function AClickOnTheSecondLineReachesLua()
  local clicks = 0
  text.text = "<button><7>一位名字很长很长很长的少侠阁下</button>说: 你好[heart]"
  text:AddClickListener(System.Action_float_float(function() clicks = clicks + 1 end), 7)
  frames(3)
  local x, y, areas = button_screen(text, 7, 2)
  assert(areas == 2, "the name wraps onto two lines")
  tap(x, y)
  wait_until(function() return clicks == 1 end)
end

local function BrokenMarkupNeitherCrashesNorHangs()
  local pieces = {"<", ">", "[", "]", "<button>", "</button>", "<line>", "</line>", "<flash>",
                  "</flash>", "<color=#f00>", "</color>", "<b>", "</b>", "<size=40>", "</size>",
                  "[smile]", "[banner]", "[!smile]", "<button><", "<3>", "\n", " ", "字", "a"}
  local seed = 7
  for round = 1, 60 do
    local parts = {}
    for k = 1, 12 do
      seed = (seed * 1103515245 + 12345) % 2147483648
      parts[k] = pieces[seed % #pieces + 1]
    end
    text.text = table.concat(parts)
    if round % 10 == 0 then frames(1) end
  end
  frames(1)
  assert(text.preferredHeight >= 0)
end

test("an emoji lands on its place in mixed text, with no shadow under it", EmojiLandsOnItsPlace)
test("then a click on the second line of a wrapped name reaches Lua", function()
  frames(12)
  AClickOnTheSecondLineReachesLua()
  BrokenMarkupNeitherCrashesNorHangs()
end)
