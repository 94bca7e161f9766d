// wayfarer-save: deciphers, shows and writes the game's save files.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "state/player_save.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_transfer.h"

namespace {

// Each call runs one subcommand, which reads its whole input into memory and then prints to
// standard output or writes a file. Decode and show decipher through the same helper, export and
// import go through SaveTransfer with the same cipher, and encode is the path left when no other
// subcommand was parsed. Faults are printed to standard error by one helper that also yields exit
// code 1, so callers simply return its result. A wrong command line ends with 2 instead.
int Fault(const std::string& message) {
    std::cerr << "wayfarer-save: " << message << '\n';
    return 1;
}

// Reads as the game does: regular files of a bounded size only, never waiting on a FIFO.
int ReadFile(const std::string& path, std::string& out) {
    if (auto fault = SaveFile::ReadFileText(path, out)) return Fault("cannot be read: " + *fault);
    return 0;
}

// Sets plain only on success. On failure the message is already printed, so callers just pass the
// non-zero code on.
int Decode(const std::string& file, const SaveCipher& cipher, std::string& plain) {
    std::string content;
    if (const int rc = ReadFile(file, content)) return rc;
    const SaveCipherResult result = cipher.Decrypt(content);
    if (!result.ok) return Fault(file + ": " + result.error);
    plain = result.text;
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App app{"Reads and writes Wayfarer save files (PlayerSave.json)."};
    // Filled before parsing because CLI11 writes to the variable only when the option is given;
    // otherwise the configured passphrase stays.
    std::string passphrase = SaveCipher::ConfiguredPassphrase();
    app.add_option("--passphrase", passphrase, "Save passphrase (default: the game's setting)");
    app.require_subcommand(1);

    std::string file;
    // Shared by encode and import, so for import it names export text rather than JSON.
    std::string jsonFile;
    std::string outFile;
    CLI::App* decode = app.add_subcommand("decode", "Print the deciphered JSON text of a save file");
    decode->add_option("FILE", file, "Save file")->required();
    CLI::App* show =
        app.add_subcommand("show", "Load a save file as the game does and print the record it gives");
    show->add_option("FILE", file, "Save file")->required();
    CLI::App* encode = app.add_subcommand("encode", "Write a save file from JSON text");
    encode->add_option("JSONFILE", jsonFile, "JSON text of the save record")->required();
    encode->add_option("OUT", outFile, "Save file to write")->required();

    CLI::App* exportCmd = app.add_subcommand(
        "export", "Print a save file as export text (as the game's options window gives it)");
    exportCmd->add_option("FILE", file, "Save file")->required();
    CLI::App* importCmd = app.add_subcommand(
        "import", "Check export text and write it as a save file (a file already there is kept as OUT.bak)");
    importCmd->add_option("TEXTFILE", jsonFile, "Export text")->required();
    importCmd->add_option("OUT", outFile, "Save file to write")->required();

    try {
        // In CLI11 the help requests derive from ParseError, so they are caught first and keep
        // their own exit code. For real mistakes the library's code is dropped in favour of 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    const SaveCipher cipher(passphrase);
    if (decode->parsed()) {
        std::string plain;
        if (const int rc = Decode(file, cipher, plain)) return rc;
        std::cout << plain << '\n';
        return 0;
    }
    if (show->parsed()) {
        std::string plain;
        if (const int rc = Decode(file, cipher, plain)) return rc;
        // Printing from the filled record shows what loading made of the text, whereas decode
        // prints the text itself.
        PlayerSave save;
        if (const auto fault = SaveJson::Populate(plain, save)) return Fault(file + ": " + *fault);
        std::cout << SaveJson::Write(save) << '\n';
        return 0;
    }
    if (exportCmd->parsed()) {
        std::string content;
        if (const int rc = ReadFile(file, content)) return rc;
        // Only a save the game can load is exported.
        const auto checked = SaveTransfer::Inspect(content, cipher);
        if (!checked.save) return Fault(file + ": not a save file: " + checked.refusal.detail);
        std::cout << SaveTransfer::Export(checked.save->saveFileText);
        return 0;
    }
    // Only import and encode get this far, and both take their input from the same variable.
    std::string text;
    if (const int rc = ReadFile(jsonFile, text)) return rc;
    if (importCmd->parsed()) {
        const auto imported = SaveTransfer::Import(text, cipher);
        if (!imported.save) return Fault(jsonFile + ": " + imported.refusal.detail);
        const auto& sum = imported.save->summary;
        std::error_code ec;
        // The copy comes before the output is opened, since opening truncates it. Only one older
        // file is kept: a second import overwrites the .bak of the first.
        if (std::filesystem::exists(outFile, ec)) {
            std::filesystem::copy_file(outFile, outFile + ".bak",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) return Fault(outFile + ".bak: cannot keep the file being replaced: " + ec.message());
        }
        std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
        // Flushing here brings out write errors, such as a full disk, that the stream's destructor
        // would swallow.
        if (!out || !(out << imported.save->saveFileText) || !out.flush())
            return Fault(outFile + ": cannot be written");
        std::cout << "hero level " << sum.heroLevel << ", land " << (sum.land.empty() ? "-" : sum.land)
                  << ", " << sum.kills << " monsters killed\n";
        return 0;
    }
    // The record serves only as a test that the text loads; what gets enciphered is the text as
    // given.
    PlayerSave check;
    if (const auto fault = SaveJson::Populate(text, check))
        return Fault(jsonFile + ": the game could not load this text: " + *fault);
    const SaveCipherResult result = cipher.Encrypt(text);
    if (!result.ok) return Fault(result.error);
    // The limit applies to the enciphered text, because that is what is read back; exactly the
    // limit still passes. The output is opened only after this, so a rejected input leaves an
    // existing file as it was.
    if (result.text.size() > SaveFile::kMaxFileBytes)
        return Fault(jsonFile + ": the save file would be larger than the game reads (" +
                     std::to_string(SaveFile::kMaxFileBytes) + " bytes)");
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    if (!out || !(out << result.text) || !out.flush()) return Fault(outFile + ": cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fault(e.what());
    }
}
