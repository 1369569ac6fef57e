// Signatures made by the real minisign tool, with key pairs the test makes.
#include "minisign_tool.h"
#include "temp_dir.h"
#include "character/updater/base64.h"
#include "character/updater/minisign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// Files are held as text and the package as bytes, so a case can edit its own copy without
// touching another's input. Both signatures are over the same package and made with the same key;
// the other key signs nothing.
struct Material {
    std::string key_file, other_key_file, package, prehashed_sig, legacy_sig;
};

const Material& material() {
    // Made on the first call and shared by later ones, so key making and signing run once per
    // process. If minisign can't be run, run_tool throws from here and the calling test fails.
    static const Material made = [] {
        static testing::TempDir dir;
        Material m;
        m.key_file = testing::make_key_pair(dir.path(), "k");
        m.other_key_file = testing::make_key_pair(dir.path(), "o");
        for (int i = 0; i < 70000; ++i) m.package += char(i * 31 % 251);
        const fs::path package = dir.file("pkg.tar.gz", m.package);
        // Both signings write to the same pkg.tar.gz.minisig, so the first text has to be read
        // back before the second run. sign() does that before it returns.
        m.prehashed_sig = testing::sign(dir.path(), "k", package, false, "lumikin 1.3.0");
        m.legacy_sig = testing::sign(dir.path(), "k", package, true);
        return m;
    }();
    return made;
}

struct Attempt {
    std::string key_file, signature_file, package;
};

struct SignatureCase {
    const char* name;
    // Edits the copied Attempt in place before it is checked; an empty body leaves minisign's own
    // output as it was.
    std::function<void(Attempt&)> change;
    bool verifies;
};

Attempt prehashed() { return {material().key_file, material().prehashed_sig, material().package}; }
Attempt legacy() { return {material().key_file, material().legacy_sig, material().package}; }

// Lines count from 0. Each line comes out ending in a newline, even a last one that had none, and
// an index past the end replaces nothing.
std::string replace_line(const std::string& text, size_t index, const std::string& line) {
    std::istringstream in(text);
    std::string out, current;
    for (size_t i = 0; std::getline(in, current); ++i) out += (i == index ? line : current) + "\n";
    return out;
}

std::string line_of(const std::string& text, size_t index) {
    std::istringstream in(text);
    std::string current;
    for (size_t i = 0; std::getline(in, current) && i < index; ++i) {}
    return current;
}

// Runs parsing and verification as one chain and hands back the first error. A refusal while
// parsing therefore counts the same as a failed verification, and the printed error is what tells
// them apart.
Status check(const Attempt& a) {
    auto key = parse_public_key(a.key_file);
    if (!key) return Status::failure(key.error());
    auto signature = parse_signature(a.signature_file);
    if (!signature) return Status::failure(signature.error());
    return verify_signature(key.value(), signature.value(),
                            {reinterpret_cast<const unsigned char*>(a.package.data()), a.package.size()});
}

class Signatures : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(Signatures, Check) {
    // The case's name picks the starting signature: a name that begins with "Legacy" gets the
    // legacy one, any other the prehashed one. Renaming a case can change what it tests.
    Attempt base = std::string(GetParam().name).starts_with("Legacy") ? legacy() : prehashed();
    GetParam().change(base);
    const Status result = check(base);
    EXPECT_EQ(result.ok(), GetParam().verifies) << (result.ok() ? "verified" : result.error());
}

// The other key's Ed25519 part under this key's id: only the signature check itself can tell.
void swap_in_other_key(Attempt& a) {
    auto other = decode_base64(line_of(material().other_key_file, 1)).value();
    auto mine = decode_base64(line_of(material().key_file, 1)).value();
    // A decoded minisign public key is 42 bytes: 2 for the algorithm, 8 for the key id, 32 for the
    // Ed25519 key. Copying from byte 10 on keeps this key's id, so the id comparison passes and
    // the signature mathematics has to refuse.
    std::copy(other.begin() + 10, other.end(), mine.begin() + 10);
    a.key_file = replace_line(a.key_file, 1, testing::encode(std::string(mine.begin(), mine.end())));
}

INSTANTIATE_TEST_SUITE_P(
    Minisign, Signatures,
    ::testing::Values(
        SignatureCase{"PrehashedAsMinisignWritesIt", [](Attempt&) {}, true},
        SignatureCase{"LegacyAsMinisignWritesIt", [](Attempt&) {}, true},
        SignatureCase{"KeyLineAloneServesAsTheKey", [](Attempt& a) { a.key_file = line_of(a.key_file, 1); }, true},
        SignatureCase{"ChangedPackageByte", [](Attempt& a) { a.package[40000] ^= 1; }, false},
        SignatureCase{"LegacyChangedPackageByte", [](Attempt& a) { a.package[0] ^= 0x80; }, false},
        SignatureCase{"PackageCutShort", [](Attempt& a) { a.package.pop_back(); }, false},
        SignatureCase{
            "ChangedTrustedComment",
            [](Attempt& a) { a.signature_file = replace_line(a.signature_file, 2, "trusted comment: lumikin 9.9.9"); },
            false},
        SignatureCase{"LegacyChangedTrustedComment",
                      [](Attempt& a) { a.signature_file = replace_line(a.signature_file, 2, "trusted comment: x"); },
                      false},
        SignatureCase{"AnotherKey", [](Attempt& a) { a.key_file = material().other_key_file; }, false},
        SignatureCase{"AnotherKeyUnderThisKeysId", swap_in_other_key, false},
        SignatureCase{"TruncatedSignatureFile",
                      [](Attempt& a) { a.signature_file = a.signature_file.substr(0, a.signature_file.size() / 2); },
                      false},
        SignatureCase{"SignatureFileWithoutGlobalSignature",
                      [](Attempt& a) { a.signature_file = replace_line(a.signature_file, 3, ""); }, false},
        SignatureCase{"KeyIdMismatch",
                      [](Attempt& a) {
                          // Same key bytes, one byte of the signature's key id changed, re-encoded.
                          auto sig = decode_base64(line_of(a.signature_file, 1)).value();
                          // Byte 2 is the first of the key id, after the two algorithm bytes.
                          sig[2] ^= 1;
                          auto key = parse_public_key(a.key_file).value();
                          // Guards the case itself: the two ids must really differ now, or the
                          // refusal would prove nothing about them. A failed ASSERT leaves only
                          // this lambda, and the test body still goes on to check.
                          ASSERT_NE(std::equal(key.key_id.begin(), key.key_id.end(), sig.begin() + 2), true);
                          a.signature_file =
                              replace_line(a.signature_file, 1, testing::encode(std::string(sig.begin(), sig.end())));
                      },
                      false}),
    [](const auto& info) { return info.param.name; });

TEST(Minisign, KeyIdMismatchIsReportedAsSuch) {
    const auto key = parse_public_key(material().key_file).value();
    auto signature = parse_signature(material().prehashed_sig).value();
    // Changed after parsing, so the signature bytes, key and package still belong together and the
    // id is the only thing wrong. The exact message then shows that the id was compared.
    signature.key_id[0] ^= 1;
    const Status result = verify_signature(
        key, signature, {reinterpret_cast<const unsigned char*>(material().package.data()), material().package.size()});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "다른 키로 만든 서명입니다");
}

TEST(Minisign, EncodedKeyFileAsTheBuildCarriesIt) {
    // The whole .pub text, comment line included, is encoded once more, so the key inside is
    // base64 within base64. The 100 characters kept further down decode to 75 bytes.
    const std::string out = testing::encode(material().key_file);
    ASSERT_EQ(out.size(), 152u);
    const auto encoded = parse_encoded_public_key(out);
    ASSERT_TRUE(encoded.ok()) << encoded.error();
    EXPECT_EQ(encoded.value().ed25519, parse_public_key(material().key_file).value().ed25519);
    // Cut inside the key line: the comment before it names the key id without leading zeros, so
    // the file's length varies and only its last characters may be a newline and padding.
    EXPECT_FALSE(parse_encoded_public_key(out.substr(0, 100)).ok());
}

} // namespace
} // namespace lumikin
