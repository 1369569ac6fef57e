#pragma once
// Chromium switches the webview needs on this machine, set before the first page exists.
namespace lumikin {

void prepare_webengine_flags();

} // namespace lumikin
