// Options window, save export/import and restore, backups and statistics start-up.
#include "scene/options_window.h"

#include <cstdio>
#include <vector>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/file_text.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"
#include "kit/widgets.h"
#include "online/backend_address.h"
#include "online/play_fab_log_in.h"
#include "scene/game_app.h"
#include "scene/game_settings.h"
#include "scene/hotkeys.h"
#include "session/backup_keeper.h"
#include "session/play_statistics.h"
#include "session/save_load_data.h"
#include "session/sound_cues.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/save_file.h"
#include "ui/canvas_manager.h"
#include "ui/dialog.h"
#include "ui/game_hooks.h"
#include "ui/notification_options.h"

namespace OptionsWindow {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

constexpr float kWidth = 460;
// Percentage points that one press of the smaller or larger button takes from or adds to uiScale,
// before the result is clamped to the allowed range.
constexpr int kUiScaleStep = 25;

// Falls back to the working directory when the platform offers no data folder. Export, import, the
// backups and the paths on the About card all start here, so a file that Export writes is found
// again by ImportFromFile.
std::filesystem::path DataFolder() {
    auto& p = engine::Platform::Instance();
    return p.dataFolder ? p.dataFolder->Path() : std::filesystem::current_path();
}

// Day first and a 24-hour clock, padded with zeros, as in "05.03.2024 07:09". The fields are
// printed as they come, without a change of time zone, so a caller holding another zone converts
// first, as AskToReplace does for savedAt.
std::string TimeText(engine::DateTime t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", t.Day(), t.Month(), t.Year(), t.Hour(),
                  t.Minute());
    return text;
}

// Returns the card itself, so whatever the caller adds to it lands below the title.
Node* Section(Node& parent, const std::string& name, const std::string& titleTerm) {
    auto* card = kit::Box(parent, name, Layout::Kind::Vertical, "card");
    card->layout.padding = 12;
    card->layout.spacing = 8;
    kit::Term(*card, "Title", titleTerm, FontRole::Title, kit::colors::Gold);
    return card;
}

Node* Row(Node& parent, const std::string& name) {
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal);
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    return row;
}

// The caption takes the spare width of its row, which pushes the control added after it to the far
// side.
engine::Label* Caption(Node& row, const std::string& term) {
    auto* l = kit::Term(row, "Label", term, FontRole::Body, kit::colors::Text);
    l->node()->layout.grow = 1;
    return l;
}

engine::Toggle* AddToggle(Node& row) {
    auto* n = row.AddChild("Toggle");
    n->layout.width = 56;
    n->layout.height = 32;
    return n->Add<engine::Toggle>();
}

// The selected flag only sets the first look of the button. Later changes go through Select, which
// finds the button by the name given here.
engine::Button* Choice(Node& parent, const std::string& name, const std::string& term, bool selected) {
    auto* b = kit::TermButton(parent, name, term, {}, selected ? "primary" : "secondary");
    b->node()->layout.grow = 1;
    b->node()->layout.height = 44;
    return b;
}

// Compares node names with the chosen value, so each button in the row must be named after the
// value it stands for. Every child gets a style, which also clears the previous choice; a value
// that matches no name leaves them all secondary.
void Select(Node& buttons, const std::string& chosen) {
    for (const auto& child : buttons.children())
        child->layout.style = child->name() == chosen ? "primary" : "secondary";
}

// Import and Restore both get their cipher here, so they read saves with the same configured
// passphrase.
SaveCipher Cipher() {
    return SaveCipher(SaveCipher::ConfiguredPassphrase());
}

// The component of the window: what its rows change.
class OptionsPanel : public engine::Component {
  public:
    // The section builders fill in these labels. They are null until then, which is why Say and
    // ShowNumbers test them before use.
    engine::Label* status = nullptr;
    engine::Label* notationSample = nullptr;
    engine::Label* volumeValue = nullptr;
    engine::Label* scaleValue = nullptr;
    // Parent for the replace question. Import and Restore dereference it without a test, so Build
    // sets it before it creates the buttons that lead there.
    Node* popups = nullptr;

    std::string kindName() const override { return "OptionsPanel"; }

    // Shows the outcome of a save action under its buttons. PATH is set on each call, to empty
    // text when there is no path, so a path from an earlier message does not linger. Being void,
    // it can be returned directly by the handlers that stop on a fault.
    void Say(const std::string& term, const std::string& path = {}) {
        if (!status) return;
        status->SetTerm(term);
        status->SetParameter("PATH", path);
        status->node()->Show();
    }

    // Reads the values back from the settings and the converter instead of taking them as
    // arguments. A listener therefore has to store its change first and call this last.
    void ShowNumbers() {
        if (notationSample)
            notationSample->SetParameter("SAMPLE", CurrencyConverter::CurrencyToString(1234567.0) + " · " +
                                                       CurrencyConverter::CurrencyToString(89012.0));
        if (volumeValue) volumeValue->SetText(std::to_string(GameSettings::Running().volume) + " %");
        if (scaleValue) scaleValue->SetText(std::to_string(GameSettings::Running().uiScale) + " %");
    }

    // Exports what is on disk, not what is in memory: the game is saved, the file is read back,
    // and its text goes to both the export file and the clipboard. Without a loaded state it stops
    // before saving, so no unloaded state is written out.
    void Export() {
        auto* save = engine::Runtime::Current().FindObjectOfType<SaveLoadData>();
        if (!save || !save->stateLoaded()) return Say("EXPORT_FAILED");
        // Saving and flushing come before the read below; otherwise the export could hold an older
        // state than the one being played.
        save->OnSave();
        save->Flush();
        std::string fileText;
        // The save fault is tested before the file is read, because after a failed save the file
        // on disk may still be an earlier one. A true result from ReadFileText also counts as a
        // failure.
        if (save->SaveFailure() || SaveFile::ReadFileText(save->SavePath(), fileText))
            return Say("EXPORT_FAILED");
        const std::string text = SaveTransfer::Export(fileText);
        const auto file = DataFolder() / kExportFileName;
        // File and clipboard are tried independently, and one success is enough for a usable
        // export. With a written file and no clipboard the player sees EXPORT_FILE_ONLY with the
        // path; with only the clipboard, EXPORT_CLIPBOARD_ONLY; EXPORT_FAILED is left for when
        // neither worked.
        const std::string fault = engine::WriteFileAtomically(file, text);
        auto& clipboard = engine::Platform::Instance().clipboard;
        const bool copied = clipboard && clipboard->SetText(text);
        // Logged even when the clipboard copy succeeded, since the message on screen does not give
        // the cause.
        if (!fault.empty()) engine::Log::Warning(fault);
        if (copied && fault.empty()) return Say("EXPORT_DONE", file.string());
        if (copied) return Say("EXPORT_CLIPBOARD_ONLY");
        if (fault.empty()) return Say("EXPORT_FILE_ONLY", file.string());
        Say("EXPORT_FAILED");
    }

    // Decodes and checks the text but changes nothing by itself: a good save only opens the
    // question, and the replacement happens when the player confirms there. On a refusal the
    // detail goes to the log and the term to the player.
    void Import(const std::string& text) {
        const auto result = SaveTransfer::Import(text, Cipher());
        if (!result.save) {
            engine::Log::Warning("import refused: " + result.refusal.detail);
            return Say(result.refusal.term);
        }
        AskToReplace(*popups, *result.save, SaveBackups::kImport);
    }

    void ImportFromClipboard() {
        auto& clipboard = engine::Platform::Instance().clipboard;
        // Without a clipboard this passes empty text, so that case gets the same answer from
        // Import as an empty clipboard.
        Import(clipboard ? clipboard->Text() : std::string{});
    }

    // Reads the fixed file name that Export writes. When the read fails, the message names the
    // full path so the player can see where the file is expected.
    void ImportFromFile() {
        const auto file = DataFolder() / kExportFileName;
        const engine::FileText read = engine::ReadRegularFile(file);
        if (!read.ok()) return Say("IMPORT_NO_FILE", file.string());
        Import(read.text);
    }

    // Takes the same route as Import, but the text comes from a backup and is checked with Inspect
    // instead of SaveTransfer::Import. The entry was listed when the window was built, so its file
    // may have gone since; a failed Read then ends here with nothing replaced.
    void Restore(const SaveBackups::Entry& entry) {
        std::string text;
        if (auto fault = SaveBackups(DataFolder()).Read(entry, text)) {
            engine::Log::Warning("backup " + entry.file + ": " + *fault);
            return Say("IMPORT_DAMAGED");
        }
        const auto result = SaveTransfer::Inspect(text, Cipher());
        if (!result.save) return Say(result.refusal.term);
        AskToReplace(*popups, *result.save, SaveBackups::kRestore);
    }
};

// There is no apply button: the language, notation and scale listeners change the running settings
// and save them at once. The labels that need refreshing are handed to the panel, because the
// listeners outlive this function.
void BuildGeneral(Node& body, OptionsPanel& panel) {
    auto& settings = GameSettings::Running();
    auto* lang = Section(body, "Language", "OPTIONS_LANGUAGE");
    auto* langs = Row(*lang, "Buttons");
    for (const auto& [code, term] : {std::pair{"en", "LANGUAGE_EN"}, std::pair{"pl", "LANGUAGE_PL"}}) {
        // The listener runs long after the loop has ended, so it captures this copy. The same text
        // names the button, which is what Select compares.
        const std::string c = code;
        Choice(*langs, c, term, engine::Localization::Instance().CurrentLanguage() == c)
            ->AddListener([c, langs] {
                auto& loc = engine::Localization::Instance();
                // An unavailable language leaves the setting, the saved file and the highlighted
                // button as they were.
                if (!loc.HasLanguage(c)) return;
                loc.SetCurrentLanguage(c);
                GameSettings::Running().language = c;
                GameSettings::Running().SaveRunning();
                Select(*langs, c);
            });
    }

    auto* numbers = Section(body, "Numbers", "OPTIONS_NUMBERS");
    auto* kinds = Row(*numbers, "Buttons");
    using N = CurrencyConverter::Notation;
    for (const auto& [n, term] :
         {std::pair{N::Suffix, "NOTATION_SUFFIX"}, std::pair{N::Scientific, "NOTATION_SCIENTIFIC"},
          std::pair{N::Engineering, "NOTATION_ENGINEERING"}}) {
        const N chosen = n;
        const std::string name = CurrencyConverter::NotationName(n);
        Choice(*kinds, name, term, settings.notation == n)->AddListener([chosen, name, kinds, p = &panel] {
            // The converter holds the notation used to format numbers, while the settings hold the
            // one that is saved, so both must change together. ShowNumbers comes last so that the
            // sample is already in the new notation.
            CurrencyConverter::notation = chosen;
            GameSettings::Running().notation = chosen;
            GameSettings::Running().SaveRunning();
            Select(*kinds, name);
            p->ShowNumbers();
        });
    }
    panel.notationSample = kit::Term(*numbers, "Sample", "NOTATION_SAMPLE", FontRole::Small,
                                     kit::colors::Muted, TextAlign::Center);

    auto* reminders = Row(*Section(body, "Reminders", "OPTIONS_REMINDERS"), "Notifications");
    kit::Icon(*reminders, "Icon", "UI/Bell", 28);
    Caption(*reminders, "OPTIONS_NOTIFICATIONS");
    auto* toggle = AddToggle(*reminders);
    auto* options = reminders->Add<NotificationOptions>();
    options->Checkbox = toggle;
    options->OnEnable();  // the window is built active, so fill the box now
    // Added after the box has been filled, so the initial fill cannot count as a change made by
    // the player.
    toggle->AddListener([options](bool) { options->ChangeNotification(); });

    auto* scale = Row(*Section(body, "UiScale", "OPTIONS_UI_SCALE"), "Row");
    auto* minus = kit::TermButton(*scale, "Smaller", {}, {}, "secondary");
    // The button is created with an empty term, and its sign is a plain text child that needs no
    // translation.
    kit::Text(*minus->node(), "Label", "–", FontRole::Title, kit::colors::Text, TextAlign::Center);
    minus->node()->layout.width = 56;
    panel.scaleValue = kit::Text(*scale, "Value", "", FontRole::Number, kit::colors::Text, TextAlign::Center);
    panel.scaleValue->node()->layout.grow = 1;
    auto* plus = kit::TermButton(*scale, "Larger", {}, {}, "secondary");
    kit::Text(*plus->node(), "Label", "+", FontRole::Title, kit::colors::Text, TextAlign::Center);
    plus->node()->layout.width = 56;
    // Shared by both buttons, which differ only in the sign of delta. From 100, one press gives
    // 125 or 75 as far as the limits allow; at a limit the value stays put. Each listener keeps
    // its own copy, since this local ends with the function.
    const auto step = [p = &panel](int delta) {
        auto& s = GameSettings::Running();
        s.uiScale = std::clamp(s.uiScale + delta, GameSettings::kMinUiScale, GameSettings::kMaxUiScale);
        s.SaveRunning();
        p->ShowNumbers();
    };
    minus->AddListener([step] { step(-kUiScaleStep); });
    plus->AddListener([step] { step(kUiScaleStep); });
}

void BuildSound(Node& body, OptionsPanel& panel) {
    auto& settings = GameSettings::Running();
    auto* sound = Section(body, "Sound", "OPTIONS_SOUND");
    auto* on = Row(*sound, "On");
    Caption(*on, "OPTIONS_SOUND_ON");
    auto* onToggle = AddToggle(*on);
    // Set before the listener is added, so opening the window does not write the settings.
    onToggle->SetIsOn(settings.sound, false);
    onToggle->AddListener([](bool v) {
        GameSettings::Running().sound = v;
        GameSettings::Running().SaveRunning();
    });
    auto* volume = Row(*sound, "Volume");
    // Undoes the growth that Caption gives, so the slider takes the spare width of this row.
    Caption(*volume, "OPTIONS_VOLUME")->node()->layout.grow = 0;
    auto* sliderNode = volume->AddChild("Slider");
    sliderNode->layout.grow = 1;
    sliderNode->layout.height = 28;
    auto* slider = sliderNode->Add<engine::Slider>();
    // The range is set before the value, so the stored volume is placed on the right scale.
    slider->minValue = 0;
    slider->maxValue = GameSettings::kMaxVolume;
    slider->interactable = true;
    slider->SetValue(static_cast<float>(settings.volume), false);
    panel.volumeValue =
        kit::Text(*volume, "Value", "", FontRole::Number, kit::colors::Text, TextAlign::Right);
    panel.volumeValue->node()->layout.width = 64;
    slider->AddListener([p = &panel](float v) {
        // Adding 0.5 before the cast rounds to the nearest whole number: 62.4 becomes 62 and 62.5
        // becomes 63. The clamp keeps the result within 0 and kMaxVolume.
        GameSettings::Running().volume = std::clamp(static_cast<int>(v + 0.5f), 0, GameSettings::kMaxVolume);
        GameSettings::Running().SaveRunning();
        p->ShowNumbers();
    });
    auto* minimised = Row(*sound, "Minimised");
    Caption(*minimised, "OPTIONS_MUTE_MINIMISED");
    auto* minToggle = AddToggle(*minimised);
    minToggle->SetIsOn(settings.muteWhenMinimised, false);
    minToggle->AddListener([](bool v) {
        GameSettings::Running().muteWhenMinimised = v;
        GameSettings::Running().SaveRunning();
    });
}

void BuildSave(Node& body, OptionsPanel& panel) {
    auto* save = Section(body, "Save", "OPTIONS_SAVE");
    kit::Term(*save, "Hint", "OPTIONS_SAVE_HINT", FontRole::Small, kit::colors::Muted);
    auto* exports = Row(*save, "Export");
    Choice(*exports, "Export", "EXPORT_SAVE", false)->AddListener([p = &panel] { p->Export(); });
    auto* imports = Row(*save, "Import");
    Choice(*imports, "Clipboard", "IMPORT_CLIPBOARD", false)->AddListener([p = &panel] {
        p->ImportFromClipboard();
    });
    Choice(*imports, "File", "IMPORT_FILE", false)->AddListener([p = &panel] { p->ImportFromFile(); });
    // The term given here is only a placeholder: the label is hidden at once, and Say sets the
    // real term before showing it.
    panel.status = kit::Term(*save, "Status", "EXPORT_DONE", FontRole::Small, kit::colors::Good);
    panel.status->node()->Hide();

    auto* backups = Section(body, "Backups", "OPTIONS_BACKUPS");
    auto* list = kit::Box(*backups, "List", Layout::Kind::Vertical);
    list->layout.spacing = 6;
    // Read once, while the window is built. A backup made while the window is open appears when it
    // is next opened.
    const auto entries = SaveBackups(DataFolder()).List();
    if (entries.empty()) kit::Term(*list, "None", "BACKUPS_NONE", FontRole::Small, kit::colors::Muted);
    int n = 0;
    for (const auto& e : entries) {
        auto* row = Row(*list, "Backup_" + std::to_string(n++));
        row->layout.style = "chip";
        row->layout.padding = 6;
        auto* text = kit::Term(*row, "Text", "BACKUP_LINE", FontRole::Small, kit::colors::Text);
        text->node()->layout.grow = 1;
        text->SetParameter("TIME", TimeText(e.time));
        text->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(e.heroLevel));
        // The term is put together from the reason stored with the backup, so a new kind of reason
        // also needs its own BACKUP_REASON_ text in each language.
        auto* why =
            kit::Term(*row, "Reason", "BACKUP_REASON_" + e.reason, FontRole::Small, kit::colors::Muted);
        why->node()->layout.width = 130;
        auto* restore = kit::TermButton(*row, "Restore", "BACKUP_RESTORE", {}, "secondary");
        restore->node()->layout.width = 110;
        // The entry is captured by value because the list it comes from is local to this function.
        restore->AddListener([p = &panel, e] { p->Restore(e); });
    }
}

// The game service address: checked, kept in the settings and used at once.
void BackendRow(Node& w) {
    auto* row = kit::Box(w, "Backend", Layout::Kind::Vertical, "card");
    row->layout.padding = 12;
    row->layout.spacing = 8;
    auto* top = kit::Box(*row, "Top", Layout::Kind::Horizontal);
    top->layout.spacing = 10;
    top->layout.align = Layout::Align::Center;
    kit::Icon(*top, "Icon", "UI/Online/Server", 32);
    kit::Term(*top, "Label", "OPTIONS_BACKEND", FontRole::Body, kit::colors::Text)->node()->layout.grow = 1;
    auto* edit = kit::Box(*row, "Edit", Layout::Kind::Horizontal);
    edit->layout.spacing = 8;
    auto* field = edit->AddChild("Address");
    field->layout.grow = 1;
    field->layout.height = 40;
    auto* input = field->Add<engine::TextInput>();
    input->placeholderTerm = "OPTIONS_BACKEND";
    input->characterLimit = 200;
    // The address the running log-in uses comes first; the stored setting is shown only when there
    // is no log-in object.
    const std::string current = PlayFabLogIn::Running() ? PlayFabLogIn::Running()->backendAddress
                                                        : GameSettings::Running().backendAddress;
    input->SetText(current, false);
    auto* save = kit::TermButton(*edit, "Save", "OPTIONS_BACKEND_SAVE", {}, "primary");
    save->node()->layout.width = 110;
    auto* message = kit::Term(*row, "Message", "OPTIONS_BACKEND_SAVED", FontRole::Small, kit::colors::Muted);
    message->node()->Hide();
    save->AddListener([input, message] {
        const std::string address = input->text();
        // Indexed by the numeric value of AddressFault, so the order must follow that enum and a
        // new fault needs an entry here. The first entry stands for None and is not looked up; the
        // last two faults share one message.
        static constexpr const char* kFaultTerms[] = {"",
                                                      "OPTIONS_BACKEND_BAD_SCHEME",
                                                      "OPTIONS_BACKEND_BAD_EXTRA",
                                                      "OPTIONS_BACKEND_BAD_PORT",
                                                      "OPTIONS_BACKEND_BAD_HOST",
                                                      "OPTIONS_BACKEND_BAD_HOST"};
        // An empty field skips the check and counts as valid: it is how the player clears the
        // address.
        const auto fault =
            address.empty() ? online::AddressFault::None : online::CheckBackendAddress(address);
        message->node()->Show();
        // A refused address returns before anything is stored, so the setting and the current
        // connection stay as they are.
        if (fault != online::AddressFault::None) {
            message->SetTerm(kFaultTerms[static_cast<int>(fault)]);
            message->color = kit::colors::Bad;
            return;
        }
        GameSettings::Running().backendAddress = address;
        GameSettings::Running().SaveRunning();
        // Applies the new address without a restart. An empty address is passed on too, so
        // clearing it also reaches the log-in.
        if (auto* login = PlayFabLogIn::Running()) login->Reconnect(address);
        message->SetTerm(address.empty() ? "OPTIONS_BACKEND_CLEARED" : "OPTIONS_BACKEND_SAVED");
        message->color = kit::colors::Good;
    });
}

void BuildAbout(Node& body) {
    BackendRow(body);

    auto* keys = Section(body, "Hotkeys", "OPTIONS_HOTKEYS");
    int n = 0;
    // The rows come straight from the hotkey list, so a key added there shows up here with its
    // term.
    for (const auto& line : scene::Hotkeys::kList) {
        auto* row = Row(*keys, "Key_" + std::to_string(n++));
        auto* k = kit::Text(*row, "Keys", line.keys, FontRole::Number, kit::colors::Gold);
        k->node()->layout.width = 140;
        kit::Term(*row, "Does", line.term, FontRole::Small, kit::colors::Text)->node()->layout.grow = 1;
    }

    auto* about = Section(body, "About", "OPTIONS_ABOUT");
    auto& p = engine::Platform::Instance();
    auto* version = kit::Term(*about, "Version", "ABOUT_VERSION", FontRole::Small, kit::colors::Text);
    // Uses the version the platform reports and otherwise the one compiled into the program.
    version->SetParameter("VERSION", p.version ? p.version->Version() : std::string(WAYFARER_VERSION));
    kit::Term(*about, "DataFolder", "ABOUT_DATA_FOLDER", FontRole::Small, kit::colors::Muted)
        ->SetParameter("PATH", DataFolder().string());
    // Put together from the folder and the file name rather than asked from SaveLoadData, so a
    // change to where the save lives has to be made here as well.
    kit::Term(*about, "SavePath", "ABOUT_SAVE_PATH", FontRole::Small, kit::colors::Muted)
        ->SetParameter("PATH", (DataFolder() / SaveFile::kFileName).string());
}

}  // namespace

// Whole minutes only, with leftover seconds dropped. 59 seconds gives "0 min", 3599 gives "59
// min", 3600 gives "1 h 00 min" and 7500 gives "2 h 05 min". Hours are not turned into days.
std::string PlayTimeText(long long seconds) {
    const long long minutes = seconds / 60;
    char text[48];
    if (minutes >= 60)
        std::snprintf(text, sizeof text, "%lld h %02lld min", minutes / 60, minutes % 60);
    else
        std::snprintf(text, sizeof text, "%lld min", minutes);
    return text;
}

// Creates the window under popups and returns its node. The panel component is added before the
// sections because their builders store labels in it and their listeners keep a pointer to it. The
// listeners and the panel belong to the same window.
engine::Node* Build(engine::Node& popups) {
    auto* w = kit::Box(popups, "Options", Layout::Kind::Vertical, "popup");
    w->layout.popup = true;
    w->layout.padding = 16;
    w->layout.spacing = 10;
    w->layout.width = kWidth;
    w->layout.height = 860;
    kit::AddGroup(*w, true);
    auto* panel = w->Add<OptionsPanel>();
    panel->popups = &popups;

    auto* head = Row(*w, "Head");
    kit::Term(*head, "Title", "OPTIONS_TITLE", FontRole::Title, kit::colors::Gold)->node()->layout.grow = 1;
    auto* close = kit::TermButton(*head, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->node()->layout.height = 44;
    // Closing destroys the window instead of hiding it, so each opening builds it anew from the
    // current settings and backup list.
    close->AddListener([w] { w->Destroy(); });
    w->Add<Dialog>()->closeButton = close;

    auto* body = kit::Box(*w, "Body", Layout::Kind::Scroll);
    // The body takes the height that the heading leaves over and scrolls, so sections can be added
    // without changing the window's size.
    body->layout.grow = 1;
    body->layout.spacing = 10;
    BuildGeneral(*body, *panel);
    BuildSound(*body, *panel);
    BuildSave(*body, *panel);
    BuildAbout(*body);
    // Runs after all sections are built, since the volume and scale labels start empty and get
    // their first text here.
    panel->ShowNumbers();
    return w;
}

// Shows what the offered save holds and replaces the current one only after the player confirms.
// Import and Restore both end here; the reason selects the title and is also the label under which
// the current save is backed up.
engine::Node* AskToReplace(engine::Node& popups, const SaveTransfer::Imported& imported,
                           std::string_view reason) {
    // A question still open is removed first, so two of them cannot offer different saves at once.
    if (auto* old = popups.Child("ReplaceSave")) old->Destroy();
    auto* layer = kit::Box(popups, "ReplaceSave", Layout::Kind::Vertical);
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    auto* card = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = 440;
    card->layout.padding = 20;
    card->layout.spacing = 12;
    card->layout.align = Layout::Align::Center;
    const bool restore = reason == SaveBackups::kRestore;
    kit::Icon(*card, "Icon", "UI/Warning", 44);
    kit::Term(*card, "Title", restore ? "RESTORE_TITLE" : "IMPORT_TITLE", FontRole::Title, kit::colors::Gold,
              TextAlign::Center);
    auto* facts = kit::Box(*card, "Holds", Layout::Kind::Vertical, "card");
    facts->layout.padding = 12;
    facts->layout.spacing = 6;
    facts->layout.align = Layout::Align::Stretch;
    facts->layout.width = 400;
    const auto& s = imported.summary;
    const auto fact = [facts](const char* name, const char* term, const std::string& value) {
        auto* row = Row(*facts, name);
        kit::Term(*row, "Caption", term, FontRole::Body, kit::colors::Muted)->node()->layout.grow = 1;
        kit::Text(*row, "Value", value, FontRole::Number, kit::colors::Text, TextAlign::Right);
    };
    fact("Level", "IMPORT_HERO_LEVEL", CurrencyConverter::CurrencyToString(s.heroLevel));
    // A dash stands in for a land without a name and, two lines below, for a save time of zero
    // ticks, which would otherwise print as a meaningless date.
    fact("Land", "IMPORT_LAND", s.land.empty() ? "—" : s.land);
    fact("Kills", "IMPORT_KILLS", CurrencyConverter::CurrencyToString(s.kills));
    fact("Saved", "IMPORT_SAVED_AT", s.savedAt.ticks == 0 ? "—" : TimeText(s.savedAt.ToLocalTime()));
    auto* ask =
        kit::Term(*card, "Question", "IMPORT_QUESTION", FontRole::Body, kit::colors::Text, TextAlign::Center);
    ask->node()->layout.align = Layout::Align::Stretch;
    auto* buttons = Row(*card, "Buttons");
    buttons->layout.width = 400;
    auto* cancel = Choice(*buttons, "Cancel", "IMPORT_CANCEL", false);
    // Cancelling only removes the question; up to that point nothing has been written.
    cancel->AddListener([layer] { layer->Destroy(); });
    auto* replace = kit::TermButton(*buttons, "Replace", "IMPORT_REPLACE", {}, "danger");
    replace->node()->layout.grow = 1;
    replace->node()->layout.height = 44;
    // One message serves both failures, that of the backup and that of the replacement. It stays
    // hidden until one of them occurs.
    auto* failed = kit::Term(*card, "Failed", "IMPORT_WRITE_FAILED", FontRole::Small, kit::colors::Bad,
                             TextAlign::Center);
    failed->node()->Hide();
    // Copied because the caller's result, and whatever the reason view points to, may be gone by
    // the time the player presses the button.
    const std::string text = imported.saveFileText;
    const std::string why(reason);
    replace->AddListener([text, why, failed] {
        // The objects are looked up when the button is pressed, not when the question is built, so
        // no pointer to them is kept while it is open.
        auto& runtime = engine::Runtime::Current();
        auto* keeper = runtime.FindObjectOfType<BackupKeeper>();
        auto* save = runtime.FindObjectOfType<SaveLoadData>();
        if (!save) return;
        // The save being replaced is kept first; without that backup nothing is replaced.
        if (keeper && save->stateLoaded()) {
            if (auto fault = keeper->KeepNow(why); !fault.empty()) {
                failed->node()->Show();
                return;
            }
        }
        // Returns a fault text, empty on success. On a fault the question stays open, so the
        // player can try again or cancel.
        if (auto fault = save->ReplaceSaveFile(text); !fault.empty()) {
            engine::Log::Warning("the save could not be replaced: " + fault);
            failed->node()->Show();
            return;
        }
        // Requested only after the file has been replaced: the running game still holds the old
        // state, and a restart lets it begin from the new file.
        runtime.PerRun<RunRequests>().restart = true;
    });
    auto* dialog = layer->Add<Dialog>();
    // The dialog's close button is the cancel button, so closing it that way cannot replace the
    // save.
    dialog->closeButton = cancel;
    dialog->card = card;
    return layer;
}

// Called once the systems exist: the SaveLoadData found among them is handed to both the backup
// keeper and the statistics, so they work on the same save.
void Install(engine::Node& root, engine::Node& systems, engine::Node& popups, CanvasManager& canvas) {
    (void)root;
    auto* save = systems.FindInChildren<SaveLoadData>();
    auto* keeper = systems.Add<BackupKeeper>();
    keeper->saveLoadData = save;
    systems.Add<PlayStatistics>()->saveLoadData = save;
    systems.Add<SoundCues>();
    // Makes a backup just before an ascension. The hook keeps a plain pointer, so the keeper has
    // to live as long as the hook can be called.
    GameHooks::Running().beforeAscension = [keeper] { keeper->KeepNow(SaveBackups::kAscension); };
    // The options window opens over everything, whichever screen asked for it.
    canvas.OptionsPanel = [&popups](Node&) { return Build(popups); };
}

}  // namespace OptionsWindow
