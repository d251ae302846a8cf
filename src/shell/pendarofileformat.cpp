/*
 * Fills an encoded-file format with one file kind's tag, type value and key byte.
 */
#include "shell/pendarofileformat.h"

mvxEncodedFile MakePendaroFileFormat() {
    mvxEncodedFile format;
    format.typeCode = kPendaroFileKindTag;
    format.typeValue = kPendaroFileTypeValue;
    format.keyByte = kPendaroFileKeyByte;
    return format;
}
