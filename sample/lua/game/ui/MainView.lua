-- The sample's main view: for now only its title.
local MainView = {}

function MainView.Title()
  return "Corvath sample"
end

return MainView
