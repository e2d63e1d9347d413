/*
 * Fills a table of libcurl function pointers at run time and hands the same table to every caller.
 * curlApi() runs open() on its first call; open() either finds all the entries it asks for or
 * returns the table built by failing(), in which each pointer leads to a stub. Callers can
 * therefore call through the table without testing pointers, and read `failure` when they want the
 * reason.
 */
#include "engine/CurlLibrary.h"

#include "engine/Log.h"
#include "engine/RuntimeLibrary.h"

#ifndef LH_CURL_SONAME
// A build may define this beforehand to load another library name; the same text appears in the
// message for incomplete libraries.
#define LH_CURL_SONAME "libcurl.so.4"
#endif

namespace engine {
namespace {

// The variadic arguments are never read, so a caller may pass a value of whatever type the option
// takes.
CURLcode refuseOption(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode refuseInfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
CURLSHcode refuseShareOption(CURLSH*, CURLSHoption, ...) { return CURLSHE_NOT_BUILT_IN; }

// What every entry does when the library could not be opened.
CurlLibrary failing(std::string why) {
  CurlLibrary c;
  c.failure = std::move(why);
  c.global_init = [](long) { return CURLE_FAILED_INIT; };
  c.easy_strerror = [](CURLcode) { return "libcurl could not be opened"; };
  c.easy_init = []() -> CURL* { return nullptr; };
  c.easy_setopt = refuseOption;
  c.easy_getinfo = refuseInfo;
  c.easy_perform = [](CURL*) { return CURLE_FAILED_INIT; };
  // Nothing to do: easy_init above gives nullptr, so no handle exists to reset or release.
  c.easy_reset = [](CURL*) {};
  c.easy_cleanup = [](CURL*) {};
  c.share_init = []() -> CURLSH* { return nullptr; };
  c.share_setopt = refuseShareOption;
  c.slist_append = [](curl_slist*, const char*) -> curl_slist* { return nullptr; };
  c.slist_free_all = [](curl_slist*) {};
  c.url = []() -> CURLU* { return nullptr; };
  c.url_set = [](CURLU*, CURLUPart, const char*, unsigned int) { return CURLUE_OUT_OF_MEMORY; };
  c.url_cleanup = [](CURLU*) {};
  c.url_strerror = [](CURLUcode) { return "libcurl could not be opened"; };
  return c;
}

CurlLibrary open() {
  // Kept open for the process: transfers may run until it ends.
  std::string why;
  void* lib = RuntimeLibrary::open(LH_CURL_SONAME, &why);
  if (!lib) return failing(why);
  CurlLibrary c;
  std::string missing;
  // `missing` is shared by all these lookups and tested once after the last.
  RuntimeLibrary::entry(lib, "curl_global_init", &c.global_init, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_strerror", &c.easy_strerror, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_init", &c.easy_init, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_setopt", &c.easy_setopt, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_getinfo", &c.easy_getinfo, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_perform", &c.easy_perform, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_reset", &c.easy_reset, &missing);
  RuntimeLibrary::entry(lib, "curl_easy_cleanup", &c.easy_cleanup, &missing);
  RuntimeLibrary::entry(lib, "curl_share_init", &c.share_init, &missing);
  RuntimeLibrary::entry(lib, "curl_share_setopt", &c.share_setopt, &missing);
  RuntimeLibrary::entry(lib, "curl_slist_append", &c.slist_append, &missing);
  RuntimeLibrary::entry(lib, "curl_slist_free_all", &c.slist_free_all, &missing);
  RuntimeLibrary::entry(lib, "curl_url", &c.url, &missing);
  RuntimeLibrary::entry(lib, "curl_url_set", &c.url_set, &missing);
  RuntimeLibrary::entry(lib, "curl_url_cleanup", &c.url_cleanup, &missing);
  RuntimeLibrary::entry(lib, "curl_url_strerror", &c.url_strerror, &missing);
  // One unresolved entry rejects the whole table, including the pointers already found, so no
  // caller meets a partly working library.
  if (!missing.empty()) return failing(std::string(LH_CURL_SONAME) + " has no " + missing);
  return c;
}

}  // namespace

const CurlLibrary& curlApi() {
  // A failed open is stored as well: later calls return the same failing table and do not try
  // again.
  static const CurlLibrary api = [] {
    CurlLibrary c = open();
    if (!c.failure.empty()) Log::error("HTTP transfers fail: " + c.failure);
    return c;
  }();
  return api;
}

}  // namespace engine
