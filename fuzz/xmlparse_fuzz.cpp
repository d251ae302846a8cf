// fuzz-libs: platform
#include "platform/textencoding.h"
#include "platform/xmlnode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xmlkit::XmlResults res;
    xmlkit::XmlNode n = xmlkit::XmlNode::Parse(textenc::FromBytesByBom(data, size), "Device", &res);
    // A tree that parsed is also printed, so the writer meets whatever odd content the bytes
    // produced.
    if (!n.IsEmpty())
        (void)n.ToString();
    return 0;
}
