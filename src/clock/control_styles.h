#pragma once

namespace velmora {

// Styles shared by the clock window's controls (the panel and the 3D label), in the order of
// their stored values.
enum class TPanelBevel { bvNone, bvLowered, bvRaised };
enum class TLabelBorderStyle { bsNone, bsSingle };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TFont3D { f3dsNone, f3dsLightRaised, f3dsHeavyRaised, f3dsLightInset, f3dsHeavyInset };
enum class TVerticalAlignment { taTopJustify, taCenterJustify, taBottomJustify };

} // namespace velmora
