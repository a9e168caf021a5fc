/*
 * Finds out whether a display's OpenGL is drawn in software. egl_driver_name gets the EGL display
 * behind the GDK one and asks Mesa for its driver's name; software_gl then judges that name
 * together with the variable's value, which its caller passes in. A failed step on the way gives
 * no name, which counts as not software unless the variable says otherwise.
 */
#include "gtk/software_gl.hpp"

#include <string_view>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace velocarta::gtk {
namespace {

using DriverName = const char* (*)(EGLDisplay);

EGLDisplay egl_display(GdkDisplay* display) {
    if (GDK_IS_X11_DISPLAY(display)) {
        return eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display),
                                     nullptr);
    }
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
        return eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR,
                                     gdk_wayland_display_get_wl_display(display), nullptr);
    }
#endif
    return EGL_NO_DISPLAY;
}

}  // namespace

std::optional<std::string> egl_driver_name(GdkDisplay* display) {
    if (display == nullptr) return std::nullopt;
    const EGLDisplay egl = egl_display(display);
    if (egl == EGL_NO_DISPLAY) return std::nullopt;
    // A display someone already uses (GTK's own GL) stays initialised; one opened here only to
    // ask is closed again.
    const bool already = eglQueryString(egl, EGL_VENDOR) != nullptr;
    if (!already && eglInitialize(egl, nullptr, nullptr) != EGL_TRUE) return std::nullopt;
    std::optional<std::string> name;
    const char* extensions = eglQueryString(egl, EGL_EXTENSIONS);
    // The extension is checked first because eglGetProcAddress may return a non-null pointer even
    // for a function that isn't supported.
    if (extensions != nullptr &&
        std::string_view(extensions).find("EGL_MESA_query_driver") != std::string_view::npos) {
        if (auto query =
                reinterpret_cast<DriverName>(eglGetProcAddress("eglGetDisplayDriverName"))) {
            // The name is copied into the string here, before eglTerminate can invalidate the
            // driver's own text.
            if (const char* driver = query(egl)) name = driver;
        }
    }
    if (!already) eglTerminate(egl);
    return name;
}

bool software_gl(const char* libgl_always_software, const std::optional<std::string>& driver) {
    if (libgl_always_software != nullptr) {
        const std::string_view value(libgl_always_software);
        // "1" decides at once, whatever the driver. "0" or an empty value decides nothing: with
        // "0" and "llvmpipe" the result is still true.
        if (!value.empty() && value != "0") return true;
    }
    if (!driver) return false;
    return *driver == "swrast" || *driver == "kms_swrast" || *driver == "llvmpipe" ||
           *driver == "softpipe";
}

}  // namespace velocarta::gtk
