#pragma once
// Stateless text and file helpers shared by the window, the download and the upload.
// Texts are Windows-1250 bytes; files are read and written byte for byte.
#include <string>
#include <string_view>

namespace uploader {

// Default of the "ScrambleKey" setting: the key that scrambles the stored proxy password.
inline constexpr std::string_view kDefaultScrambleKey = "quiltmarshven";

// XORs text in place with key repeated from its first byte; applying it twice restores text.
// An empty key leaves text unchanged.
void XorScramble(std::string& text, std::string_view key);

// Whole file as bytes; unscramble applies XorScramble with key. Throws Error on failure,
// naming the file; a directory, FIFO or device is refused unread.
std::string ReadFileContent(const std::string& fileName, bool unscramble,
                            std::string_view key = kDefaultScrambleKey);

// Replaces the file atomically by one holding text (scrambled with key when asked); the new
// file has the old one's permissions with owner write added, so a read-only file is replaced
// too. Throws Error on failure, naming the file; the old file is then left as it was.
void WriteFileContent(const std::string& fileName, const std::string& text, bool scramble,
                      std::string_view key = kDefaultScrambleKey);

// RFC 4648 base64 with padding and no line breaks.
std::string Base64Encode(std::string_view text);
// Lenient decode: bytes outside the alphabet count as 0, missing padding is supplied.
std::string Base64Decode(std::string_view text);

// Percent-encoding of query values: ASCII letters and digits stay, a blank becomes "+" or
// "%20", every other byte "%" and its two upper-case hex digits.
std::string UrlEncode(std::string_view text, bool spaceAsPlus);

}  // namespace uploader
