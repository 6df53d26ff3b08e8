#pragma once
// The window's own texts, in Windows-1250 like every text inside the program.
#include <string_view>

namespace uploader::texts {

inline constexpr std::string_view kCaptionUpload =
    "Versenyadatok felt\xF6lt\xE9se";  // Versenyadatok feltöltése
inline constexpr std::string_view kCaptionDownload =
    "Versenyadatok let\xF6lt\xE9se";                                          // Versenyadatok letöltése
inline constexpr std::string_view kButtonUpload = "Felt\xF6lt\xE9s";          // Feltöltés
inline constexpr std::string_view kButtonDownload = "Let\xF6lt\xE9s";         // Letöltés
inline constexpr std::string_view kUserName = "Felhaszn\xE1l\xF3n\xE9v:";     // Felhasználónév:
inline constexpr std::string_view kPassword = "Jelsz\xF3:";                   // Jelszó:
inline constexpr std::string_view kShowProxy = "Proxybe\xE1ll\xEDt\xE1sok";   // Proxybeállítások
inline constexpr std::string_view kUseProxy = "Proxy-szerver haszn\xE1lata";  // Proxy-szerver használata
inline constexpr std::string_view kProxy = "Proxy-szerver:";
inline constexpr std::string_view kPort = "Port:";
inline constexpr std::string_view kProxyAuth =
    "Proxy-hiteles\xEDt\xE9s haszn\xE1lata";  // Proxy-hitelesítés használata
inline constexpr std::string_view kRememberProxyPW = "Jelsz\xF3 megjegyz\xE9se";  // Jelszó megjegyzése

inline constexpr std::string_view kMissingUserName =
    "Hi\xE1nyzik a felhaszn\xE1l\xF3n\xE9v!";  // Hiányzik a felhasználónév!
inline constexpr std::string_view kMissingPassword = "Hi\xE1nyzik a jelsz\xF3!";  // Hiányzik a jelszó!
// Cannot change to the development directory: "A fejlesztői könyvtár nem érhető el: "
inline constexpr std::string_view kNoDevelopmentDirectory =
    "A fejleszt\xF5i k\xF6nyvt\xE1r nem \xE9rhet\xF5 el: ";

}  // namespace uploader::texts
