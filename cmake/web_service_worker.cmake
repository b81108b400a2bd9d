# Writes the site's service worker for this build: run by cmake/web.cmake once the site's files
# are in place, as
#   cmake -DSITE=dir -DTEMPLATE=web/service-worker.js -DOUTPUT=file -DVERSION=x.y.z
#         -DFILES=a,b,c -P cmake/web_service_worker.cmake
# The cache is named after the game's version and a hash of every file it keeps, so that any
# change to one of them makes a new cache, and a browser that has the old one fetches the new.

string(REPLACE "," ";" files "${FILES}")
set(listing "")
set(quoted "")
foreach(f IN LISTS files)
  file(SHA256 "${SITE}/${f}" hash)
  string(APPEND listing "${f} ${hash}\n")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "\"${f}\"")
endforeach()
string(SHA256 build_hash "${listing}")
string(SUBSTRING "${build_hash}" 0 12 build_hash)
set(blokkelo_cache_name "blokkelo-${VERSION}-${build_hash}")
set(blokkelo_cached_files "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
message(STATUS "service worker cache: ${blokkelo_cache_name}")
