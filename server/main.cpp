// zorvane-server: the local backend alone, so that two players can meet.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "base/log.h"
#include "server/backend.h"

namespace {

// A signal handler may portably write little more than a volatile sig_atomic_t. The handler
// therefore only sets this flag, and main does the actual shutdown.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("The Zorvane backend: accounts, saves, mail and content packs over HTTP.");
    zv::server::BackendOptions options;
    std::string data;
    std::string assets = ZV_DEFAULT_ASSETS;
    std::string packs = ZV_DEFAULT_PACKS;
    std::string listen;
    int port = 0;
    app.add_option("--data", data, "Folder of the database, the keys and client.json")->required();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--listen", listen, "Address to listen on, for players on other machines (default loopback)");
    app.add_option("--public-url", options.publicUrl, "Address that clients are told to use");
    std::string certificate;
    std::string privateKey;
    auto* certOption = app.add_option("--tls-cert", certificate, "PEM certificate chain: serve https only");
    app.add_option("--tls-key", privateKey, "PEM private key of that certificate")->needs(certOption);
    // Added once --tls-key exists, so that the two options need each other: giving either alone is
    // a parse error.
    certOption->needs(app.get_option("--tls-key"));
    app.add_option("--assets", assets, "The assets folder (its server/ part is read)");
    app.add_option("--packs", packs, "Folder of the built catalog, checksums and packs");
    // Returns from main by itself on a bad command line and also for --help, so nothing below runs
    // in those cases.
    CLI11_PARSE(app, argc, argv);

    options.dataDir = data;
    options.contentDir = std::filesystem::path(assets) / "server";
    options.packsDir = packs;
    // The range check on --port makes this cast lossless; without it 70000 would turn into 4464.
    options.port = static_cast<std::uint16_t>(port);
    options.tlsCertificate = certificate;
    options.tlsPrivateKey = privateKey;
    // Assigned only when given, so that the default address in BackendOptions survives.
    if (!listen.empty()) options.listenAddress = listen;

    auto started = zv::server::Backend::Start(options);
    // Start yields either the error text or the running backend, so the error has to be ruled out
    // before the std::get below, which would throw.
    if (auto* error = std::get_if<std::string>(&started)) {
        std::cerr << "zorvane-server: " << *error << "\n";
        return 1;
    }
    auto& backend = std::get<std::unique_ptr<zv::server::Backend>>(started);
    zv::log::Info("backend listening at {}; settings for games in {}/client.json", backend->Url(), data);
    // std::endl flushes, so a program reading this output through a pipe gets the address at once.
    std::cout << backend->Url() << std::endl;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    sigset_t none;
    sigemptyset(&none);
    while (!stopRequested) ::sigsuspend(&none);
    backend->Stop();
    return 0;
}
