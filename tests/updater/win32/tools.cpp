// Under Wine the tools are the host's programs, started by their host path.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <stdexcept>

#include "base/utf8.h"
#include "updater/release_service.h"

namespace test {

// Lets tests running under Wine use the host's own tools: a tool is named by its place on drive
// Z:, a Windows path becomes the host path that such a tool understands, and a test certificate
// authority is added to the current user's Root store.
std::string ToolProgram(const std::string& name) { return "Z:\\usr\\bin\\" + name; }

std::string ToolPath(const std::string& path) {
  using HostName = char* (*)(const wchar_t*);
  const auto host_name = reinterpret_cast<HostName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!host_name) throw std::runtime_error("these tests run under Wine");
  const std::u16string wide = ps2host::Utf8ToWide(path);
  char* unix_name = host_name(reinterpret_cast<const wchar_t*>(wide.c_str()));
  if (!unix_name) throw std::runtime_error("no host name for " + path);
  std::string result = unix_name;
  // Wine allocates the name on the process heap, so it is copied first and then freed here.
  HeapFree(GetProcessHeap(), 0, unix_name);
  return result;
}

std::string TrustAuthority(const std::string& authority) {
  const std::string pem = ReadText(authority);
  DWORD size = 0;
  // Without a buffer this call only reports the decoded size; the second one fills a vector of
  // that size.
  CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr);
  std::vector<BYTE> der(size);
  if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr,
                            nullptr)) {
    throw std::runtime_error("the authority does not decode");
  }
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  // Replacing an existing entry lets the tests run again in the same Wine prefix.
  if (!store || !CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                  CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
    throw std::runtime_error("the authority could not be trusted");
  }
  CertCloseStore(store, 0);
  return "";
}

}  // namespace test
