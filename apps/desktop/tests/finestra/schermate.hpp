#pragma once
// Pictures of the real window for a person to look at, kept in the build tree: the web view's
// capture and the X display's, taken again while either still shows nothing.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/processo.hpp"
#include "finestra/webdriver.hpp"

namespace velocarta::prova {

// How many colours a picture holds: one or two mean a window that shows nothing yet.
inline int colori(const AmbienteFinestra& ambiente, const std::filesystem::path& png) {
    Processo conta({"convert", png.string(), "-format", "%k", "info:"}, ambiente.ambiente());
    const auto riga = conta.riga([](const std::string&) { return true; });
    conta.fine();
    return riga ? std::atoi(riga->c_str()) : 0;
}

// Both pictures of what the window shows now. Under load the view may not have painted yet
// although its page is ready: each picture is taken again until it shows something.
inline void conserva(SessioneWebDriver& sessione, const AmbienteFinestra& ambiente,
                     const std::string& nome) {
    const auto cartella = cartella_schermate();
    const auto webdriver = cartella / (nome + "-webdriver.png");
    const auto xvfb = cartella / (nome + "-xvfb.png");
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    for (;;) {
        const auto dipinta = sessione.esegui(R"js(
            await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
            return true;
        )js");
        ASSERT_TRUE(dipinta) << dipinta.error();
        const auto png = sessione.schermata();
        ASSERT_TRUE(png) << png.error();
        std::ofstream(webdriver, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()),
                   static_cast<std::streamsize>(png->size()));
        ASSERT_TRUE(ambiente.fotografa(xvfb));
        if (colori(ambiente, webdriver) > 2 && colori(ambiente, xvfb) > 2) return;
        if (std::chrono::steady_clock::now() > scadenza) {
            ADD_FAILURE() << "the window still shows nothing: " << xvfb;
            return;
        }
        std::this_thread::sleep_for(250ms);
    }
}

}  // namespace velocarta::prova
