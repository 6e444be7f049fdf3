// The Visio export command: the options dialog, made once and shown for the
// active C/C++ document, and its settings kept with the window's.
#include "app/deal.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/visioform.h"
#include "flow/languages.h"

namespace corvanta::app {

namespace {

constexpr char kOnlyCpp[] = "Only support C/C++ files";

} // namespace

void TMainform::create_visio_export() {
    visio_form_ = new Tfmvisio(dialogs_, paths_.app_dir, settings_->input_path(), this);
    visio_form_->load_settings(settings_->main());
    handlers_.insert(QStringLiteral("ac_visio"), [this](int) { export_visio(); });
}

void TMainform::export_visio() {
    TMySynEdit* doc = active_document();
    if (doc->languageIndex != flow::lang::cpp) {
        show_message(QLatin1String(kOnlyCpp));
        return;
    }
    VisioSource source;
    source.xmls = doc->xmls;
    source.parser_slot = doc->parserSlot;
    source.level = doc->level;
    source.text = doc->document_text();
    source.code_offset = TDeal::code_offset(*doc);
    visio_form_->prepare(source);
    dialogs_.exec(*visio_form_);
}

} // namespace corvanta::app
