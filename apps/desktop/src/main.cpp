// Velocarta's entry point: the start-up, with the desktop shell on GTK and WebKitGTK.
#include "avvio/app_main.hpp"
#include "gtk/gtk_launcher.hpp"

int main(int argc, char** argv) {
    auto argomenti = velocarta::avvio::process_arguments(argc, argv);
    velocarta::gtk::GtkLauncher launcher(argomenti);
    return velocarta::avvio::app_main(std::move(argomenti), launcher);
}
