# Writes the offline worker: its template with the site's files and a
# version made of their contents, so that each build of the site that
# changes a byte is a new version.
#   cmake -DSITE=<folder> -DTEMPLATE=<offline.js> -DFILES=a,b,... -P this
string(REPLACE "," ";" FILES "${FILES}")
set(digest "")
set(quoted "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND digest "${file}:${hash};")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
set(SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${SITE}/offline.js" @ONLY)
