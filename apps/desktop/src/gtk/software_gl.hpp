#pragma once
// Whether the display's OpenGL is drawn by the processor: Mesa's software rasterisers, as on
// virtual machines, remote desktops, thin clients and X servers without a GPU (Xvfb). The web
// view's GPU paths crash there now and then; the program then paints with the processor.
#include <optional>
#include <string>

#include <gdk/gdk.h>

namespace velocarta::gtk {

// The name of the driver behind the display's EGL, as Mesa tells it ("swrast", "iris", ...);
// none when EGL or the display cannot tell.
std::optional<std::string> egl_driver_name(GdkDisplay* display);

// LIBGL_ALWAYS_SOFTWARE set to anything but "0" or empty, or a driver name of Mesa's
// software rasterisers.
bool software_gl(const char* libgl_always_software, const std::optional<std::string>& driver);

}  // namespace velocarta::gtk
