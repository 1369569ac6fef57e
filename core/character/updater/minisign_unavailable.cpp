// The Windows check build of the core has no libsodium; the program itself always does
// (CMake refuses to build it without). Without the check, nothing verifies.
#include "minisign.h"

namespace lumikin {

Status verify_signature(const MinisignKey&, const MinisignSignature&, std::span<const unsigned char>) {
    return Status::failure("이 빌드는 서명을 확인할 수 없습니다");
}

} // namespace lumikin
