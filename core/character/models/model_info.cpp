/*
 * Builds the text of the model box from a path: the file's name first, then one line per meta
 * entry, or the reason the meta could not be read. The built-in model is read from memory and
 * others from disk, but both give the same kind of lines.
 */
#include "model_info.h"

#include "vrm_meta.h"
#include "ground/state/fenn_runtime.h"
#include "ground/text/bidi_controls.h"
#include "ground/text/path_text.h"

namespace lumikin {

std::string model_name(const std::string& model_path) {
    if (model_path == BUILTIN_MODEL) return "내장 캐릭터";
    // A file name may hold bidi controls, which could reorder the text shown around it.
    return without_bidi_controls(text_from_path(path_from_text(model_path).stem()));
}

std::string model_info_text(CharacterHost& host, const std::string& model_path) {
    const bool builtin = model_path == BUILTIN_MODEL;
    const Result<std::vector<MetaLine>> meta =
        builtin ? read_vrm_meta(host.builtin_model) : read_vrm_meta_file(path_from_text(model_path));
    std::string text =
        "파일: " + (builtin ? std::string("내장 캐릭터")
                            : without_bidi_controls(text_from_path(path_from_text(model_path).filename())));
    if (!meta) return text + "\n이 모델 파일에서 정보를 읽을 수 없습니다: " + meta.error();
    for (const MetaLine& line : meta.value()) text += "\n" + line.label + ": " + line.value;
    return text;
}

void show_model_info(CharacterHost& host, const std::string& label) {
    // Before its page asked for a model the character shows the built-in one.
    const std::string path = model_path_of(host.state, label).value_or(BUILTIN_MODEL);
    // The path is copied because this function may return before the task runs; host is only
    // referenced and must outlive it.
    host.run_in_background([&host, path] {
        host.messages.show_message(MessageKind::Information, "모델 정보", model_info_text(host, path));
    });
}

} // namespace lumikin
