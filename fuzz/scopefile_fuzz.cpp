// fuzz-libs: core
// Scope recordings are user files: the reader must refuse any tree it
// cannot hold without crashing, over-allocating or reading out of bounds.
#include "core/scopefile.h"
#include "platform/textencoding.h"
#include "platform/xmlnode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xmlkit::XmlNode doc = xmlkit::XmlNode::Parse(textenc::FromBytesByBom(data, size), "Doc", nullptr);
    if (doc.IsEmpty())
        return 0;
    mv::ScopeRawData raw(4, 2, true);
    mvx::ScopeData model(&raw);
    if (mvx::ReadScopeFile(doc, model)) {
        // What was read must write back and read again.
        xmlkit::XmlNode out = xmlkit::XmlNode::CreateTop("Doc");
        mvx::WriteScopeFile(out, model);
        mv::ScopeRawData raw2(1, 1, false);
        mvx::ScopeData model2(&raw2);
        if (!mvx::ReadScopeFile(out, model2))
            __builtin_trap();
        model.SetDiagramSize(640, 480);
        model.Update();
    }
    return 0;
}
