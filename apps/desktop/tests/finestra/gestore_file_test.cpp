// Revealing a file in the file manager, against a FileManager1 service of the test's own on a
// private session bus.
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "finestra/ambiente_finestra.hpp"
#include "gtk/file_manager.hpp"

namespace velocarta::prova {
namespace {

// Introspection data for the one interface the fake serves. esegui() parses it and registers its
// first interface, so GDBus knows ShowItems takes an array of strings and a string, the "(as&s)"
// that on_metodo() unpacks. A change to the arguments here needs the same change there.
constexpr const char* INTERFACCIA = R"(
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)";

// A file manager that only records what it is asked to show. It runs its own main context on a
// thread of its own, as a separate program would.
class GestoreFinto {
  public:
    // The thread starts in the body, not in the initialiser list: filo_ is declared first, and
    // esegui() uses the mutex, the condition variable and the flags declared after it. The
    // constructor then waits for pronto_, so the caller can ask pronto() straight away.
    explicit GestoreFinto(const std::string& bus) {
        filo_ = std::thread([this, bus] { esegui(bus); });
        std::unique_lock lock(mutex_);
        cambiato_.wait_for(lock, ATTESA, [this] { return pronto_; });
    }
    // The quit makes g_main_loop_run() return in esegui(), which then releases its GLib objects on
    // its own thread; the join comes last because that thread still uses the members.
    ~GestoreFinto() {
        g_main_loop_quit(ciclo_);
        filo_.join();
    }
    GestoreFinto(const GestoreFinto&) = delete;
    GestoreFinto& operator=(const GestoreFinto&) = delete;

    // Tells whether the name request was answered, not merely whether the thread is up. esegui()
    // writes registrato_ before it sets pronto_ under the mutex, so a constructor that saw pronto_
    // has made the value visible here without a lock.
    bool pronto() const { return registrato_; }
    // Returns a copy made under the lock, since on_metodo() appends from the other thread. The
    // outer vector holds one element for each ShowItems call, the inner one that call's URIs.
    std::vector<std::vector<std::string>> richieste() {
        const std::lock_guard lock(mutex_);
        return richieste_;
    }

  private:
    static void on_metodo(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                          const gchar* metodo, GVariant* parametri, GDBusMethodInvocation* chiamata,
                          gpointer self) {
        auto* gestore = static_cast<GestoreFinto*>(self);
        if (g_strcmp0(metodo, "ShowItems") == 0) {
            GVariantIter* uri = nullptr;
            const gchar* avvio = nullptr;
            // The "as" part yields a new iterator, which must be freed; "&s" only borrows a string
            // that lives as long as the parameters. The loop below borrows in the same way and
            // emplace_back() copies.
            g_variant_get(parametri, "(as&s)", &uri, &avvio);
            std::vector<std::string> elenco;
            const gchar* voce = nullptr;
            while (g_variant_iter_next(uri, "&s", &voce)) elenco.emplace_back(voce);
            g_variant_iter_free(uri);
            // The request is stored before the reply goes out, so a caller that has waited for its
            // answer finds it in richieste(). The lock ends with this block and isn't held during
            // the reply.
            const std::lock_guard lock(gestore->mutex_);
            gestore->richieste_.push_back(std::move(elenco));
        }
        // A null value answers with an empty tuple, as the method has no output arguments. The
        // call also takes over the invocation, which must not be used afterwards.
        g_dbus_method_invocation_return_value(chiamata, nullptr);
    }

    void esegui(const std::string& bus) {
        GMainContext* contesto = g_main_context_new();
        // GDBus delivers an object's calls to the context that was the thread's default when the
        // object was registered. Without this push before the registration, on_metodo() would be
        // bound to the global default context, which this loop doesn't run.
        g_main_context_push_thread_default(contesto);
        ciclo_ = g_main_loop_new(contesto, FALSE);
        // A connection of its own rather than the process's shared one, so the fake is a separate
        // peer on the bus. The message-bus flag makes GDBus say Hello to the bus, without which it
        // would get no unique name. A failure shows only as a null pointer.
        GDBusConnection* connessione = g_dbus_connection_new_for_address_sync(
            bus.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* nodo = g_dbus_node_info_new_for_xml(INTERFACCIA, nullptr);
        static const GDBusInterfaceVTable tabella{&on_metodo, nullptr, nullptr, {}};
        if (connessione != nullptr) {
            // The object is registered before the well-known name is requested, so nobody can find
            // the name while there is no object behind it.
            g_dbus_connection_register_object(connessione, "/org/freedesktop/FileManager1",
                                              nodo->interfaces[0], &tabella, this, nullptr,
                                              nullptr);
            GVariant* nome = g_dbus_connection_call_sync(
                connessione, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 0U), nullptr,
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            registrato_ = nome != nullptr;
            if (nome != nullptr) g_variant_unref(nome);
        }
        {
            // Set even when the connection or the name request failed: the constructor wakes at
            // once, and the test stops at its ASSERT on pronto().
            const std::lock_guard lock(mutex_);
            pronto_ = true;
        }
        cambiato_.notify_all();
        g_main_loop_run(ciclo_);
        g_dbus_node_info_unref(nodo);
        if (connessione != nullptr) g_object_unref(connessione);
        g_main_loop_unref(ciclo_);
        g_main_context_pop_thread_default(contesto);
        g_main_context_unref(contesto);
    }

    std::thread filo_;
    GMainLoop* ciclo_ = nullptr;
    std::mutex mutex_;
    std::condition_variable cambiato_;
    bool pronto_ = false;
    bool registrato_ = false;
    std::vector<std::vector<std::string>> richieste_;
};

// One private bus for the suite: GLib keeps the process's session bus once it has connected.
class GestoreFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The environment comes first because it supplies the bus address, and the variable must
        // be set before anything in the process asks GLib for the session bus.
        ambiente_ = new AmbienteFinestra();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ambiente_->indirizzo_bus().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete ambiente_;
        ambiente_ = nullptr;
    }
    static AmbienteFinestra* ambiente_;
};
AmbienteFinestra* GestoreFile::ambiente_ = nullptr;

TEST_F(GestoreFile, TheFileManagerIsAskedToShowTheFilesUri) {
    GestoreFinto gestore(ambiente_->indirizzo_bus());
    ASSERT_TRUE(gestore.pronto());
    const std::filesystem::path file =
        ambiente_->cartella() / "esportati" / "Atto del giudice \u00fc.pdf";
    bool cartella_aperta = false;
    // The callback is the fallback that opens a folder. Here it only records that it was called
    // and reports success, so a wrong fallback is caught by the flag and not by the result.
    const auto esito = gtk::reveal_in_file_manager(file, [&](const std::string&) {
        cartella_aperta = true;
        return std::expected<void, std::string>{};
    });
    ASSERT_TRUE(esito) << esito.error();
    EXPECT_FALSE(cartella_aperta);
    // Exactly one call with one URI. Spaces become %20 and ü becomes its two UTF-8 bytes, %C3%BC,
    // while slashes stay. The environment's folder is joined in unescaped, so its path must hold
    // no character that needs escaping.
    EXPECT_EQ(
        gestore.richieste(),
        (std::vector<std::vector<std::string>>{{"file://" + ambiente_->cartella().string() +
                                                "/esportati/Atto%20del%20giudice%20%C3%BC.pdf"}}));
}

TEST_F(GestoreFile, WithoutAFileManagerTheFolderIsOpenedInstead) {
    const std::filesystem::path file = ambiente_->cartella() / "cartella x" / "atto.pdf";
    std::string aperta;
    // No GestoreFinto is created here. The fallback fails on purpose, so the test can check both
    // the URI it was given and that its error comes back unchanged as the result.
    const auto esito = gtk::reveal_in_file_manager(file, [&](const std::string& uri) {
        aperta = uri;
        return std::expected<void, std::string>(std::unexpected("nessuna applicazione"));
    });
    // The URI names the parent folder, not the file: "cartella x/atto.pdf" gives
    // ".../cartella%20x".
    EXPECT_EQ(aperta, "file://" + ambiente_->cartella().string() + "/cartella%20x");
    ASSERT_FALSE(esito);
    EXPECT_EQ(esito.error(), "nessuna applicazione");
}

}  // namespace
}  // namespace velocarta::prova
