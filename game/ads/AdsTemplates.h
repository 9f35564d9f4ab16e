#pragma once
// Registers the advertising templates (the fade overlay "UI/AdsFadePanel") with Resources,
// once; the "Ads" asset refers to it by path.
namespace sc {

inline constexpr const char* kAdsFadePanelPath = "UI/AdsFadePanel";

void RegisterAdsTemplates();

}  // namespace sc
