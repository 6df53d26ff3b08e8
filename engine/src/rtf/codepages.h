// Byte-to-Unicode decoding for the single-byte code pages RTF text arrives in.
#pragma once

namespace quillo::engine {

// Unicode of one byte in a Windows code page (1250, 1251, 1252, 1253, 1254, 1257;
// any other page reads as 1252).
char32_t decodeByte(int codePage, unsigned char byte);

// Code page of an RTF \fcharset value; charsets without a table of their own use the
// document's \ansicpg.
int codePageForCharset(int charset, int documentCodePage);

}  // namespace quillo::engine
