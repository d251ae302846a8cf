// fuzz-libs: files
// Feeds arbitrary bytes as a document file to the container reader and the
// XML layer on top of it; every outcome must be a result code.
#include "files/encodedfile.h"
#include "files/encodedxmlfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath() {
    static const std::string path = "/dev/shm/kestro-container-fuzz-" + std::to_string(::getpid());
    return path;
}

mvxEncodedFile Kind(uint8_t key) {
    mvxEncodedFile d;
    d.typeCode = "*TN*";
    d.typeValue = "Kestro";
    d.keyByte = key;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the key, so that the fuzzer can reach the ZIP
    // reader both with the right key and with an arbitrary one.
    if (size < 1)
        return 0;
    const uint8_t key = data[0];
    std::string bytes = "mvXDPV1*TN*";
    for (size_t i = 1; i < size; ++i)
        bytes += char(data[i] ^ key);
    if (FILE* f = std::fopen(FilePath().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    wxString text;
    const mvxEncodedFile::Result r = mvxEncodedFile::Read(wxString(FilePath()), Kind(key), text);
    if (r.code < 0 || r.code > 12)
        __builtin_trap();
    mvxEncodedXMLFile xml(Kind(key));
    (void)xml.Load(wxString(FilePath()));
    return 0;
}
