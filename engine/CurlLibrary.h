#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// libcurl, with the TLS, authentication and protocol libraries it pulls in (some twenty, about
// 3 MiB of a process at start), is opened the first time a run makes a transfer or reads a URL:
// a run that makes none never maps them. Every call into it goes through this table. When the
// library cannot be opened, `failure` says why (logged once) and every entry fails: easy_init,
// share_init, url and slist_append give nullptr, the others an error code or text.
struct CurlLibrary {
  std::string failure;
  CURLcode (*global_init)(long flags);
  const char* (*easy_strerror)(CURLcode code);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
  CURLcode (*easy_perform)(CURL* curl);
  void (*easy_reset)(CURL* curl);
  void (*easy_cleanup)(CURL* curl);
  CURLSH* (*share_init)();
  CURLSHcode (*share_setopt)(CURLSH* share, CURLSHoption option, ...);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLU* (*url)();
  CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* text, unsigned int flags);
  void (*url_cleanup)(CURLU* url);
  const char* (*url_strerror)(CURLUcode code);
};

// The table, the library opened on the first call (thread-safe).
const CurlLibrary& curlApi();

}  // namespace engine
