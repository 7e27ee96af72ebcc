// The GLSL ES 3.0 sources of the screen and interface effects. Full-screen passes share the device's full-screen
// vertex shader (it passes vUv) and read their picture as uInput0; interface programs take the standard vertex
// layout so that a graphic can draw through them.
#pragma once

namespace zv::ui::shaders {

// Separable Gaussian blur, one direction per pass: "_BlurStep" is the tap spacing in texels.
const char* BlurHorizontalFragment();
const char* BlurVerticalFragment();
// A plain copy, with "_Tint" multiplied over it (the unblurred still behind an overlay).
const char* CopyFragment();

// The worn display: pass 0 shifts red and blue by "_RBOffset" and lays the raster and the tube's falloff over the
// picture; pass 1 lays scrolling tape noise ("_VHSTex" moved by "_VHSTex_ST", above "_VHSCutoff") over it; pass 2
// offsets the band "_BNRegion" sideways.
const char* CrtDisplaceFragment();
const char* CrtVhsFragment();
const char* CrtBandFragment();

// An interface graphic swept by a bright scan line ("_ScanOrigin", "_ScanDirection", "_ScanTail" in the graphic's
// texture space) over faint raster lines.
const char* InterfaceVertex();
const char* ScanlineFragment();

}  // namespace zv::ui::shaders
