# Installs the build into staging folders and checks the program's desktop
# install: every file is there (icons at each size, the software-centre
# description valid), the installed program finds its manual, and `make
# install` / `make uninstall` work with a prefix holding blanks and quotes
# and with DESTDIR. Arguments: BUILD_DIR, STAGE, SOURCE_DIR, UI_TEST.
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)
keep_records()
# The environment of a staging install: no DESTDIR or make flags of the
# caller's.
set(clean_env ${CMAKE_COMMAND} -E env --unset=DESTDIR --unset=PREFIX --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL)

file(REMOVE_RECURSE "${STAGE}")
# The install records folders as the kernel reaches them, links followed.
file(MAKE_DIRECTORY "${STAGE}")
file(REAL_PATH "${STAGE}" STAGE)
execute_process(COMMAND ${clean_env} ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}/usr"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
  fail("cmake --install failed: ${result}")
endif()
set(root "${STAGE}/usr")

# The build keeps the manual beside the program too, where `make run` finds it.
if(NOT EXISTS "${BUILD_DIR}/src/app/help/index.html")
  fail("the manual is not beside the built program")
endif()

set(icon_sizes 16 22 24 32 48 64 128 256)
set(expected
  bin/quorvane
  share/applications/quorvane.desktop
  share/icons/hicolor/scalable/apps/quorvane.svg
  share/mime/packages/quorvane.xml
  share/metainfo/org.quorvane.quorvane.metainfo.xml
  share/doc/quorvane/copyright
  share/doc/quorvane/changelog.gz)
foreach(size ${icon_sizes})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quorvane.png)
endforeach()
file(GLOB_RECURSE pages RELATIVE "${SOURCE_DIR}/help" "${SOURCE_DIR}/help/*")
foreach(p ${pages})
  list(APPEND expected share/quorvane/help/${p})
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${root}/${f}")
    fail("not installed: ${f}")
  endif()
endforeach()

# Each PNG icon is as wide and high as its folder says (the PNG header's
# width and height, big-endian, at bytes 16 to 23).
foreach(size ${icon_sizes})
  file(READ "${root}/share/icons/hicolor/${size}x${size}/apps/quorvane.png" header HEX LIMIT 24)
  string(SUBSTRING "${header}" 2 6 magic)
  string(SUBSTRING "${header}" 32 16 dims)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want "${want}")
  string(LENGTH "${want}" n)
  while(n LESS 8)
    set(want "0${want}")
    string(LENGTH "${want}" n)
  endwhile()
  if(NOT magic STREQUAL "504e47" OR NOT dims STREQUAL "${want}${want}")
    fail("the ${size}x${size} icon is not a ${size} by ${size} PNG picture (header ${header})")
  endif()
endforeach()

# The menu entry starts the program with the file, and the type it opens is
# the one the MIME package declares for *.proof; the software centre is told
# the same type.
file(READ "${root}/share/applications/quorvane.desktop" desktop)
file(READ "${root}/share/mime/packages/quorvane.xml" mime)
file(READ "${root}/share/metainfo/org.quorvane.quorvane.metainfo.xml" metainfo)
require_strings("${desktop}" "the desktop entry" "Exec=quorvane %f" "Icon=quorvane" "MimeType=application/x-quorvane-proof;")
require_strings("${mime}" "the MIME package" "type=\"application/x-quorvane-proof\"" "pattern=\"*.proof\"")
require_strings("${metainfo}" "the AppStream description" "<mediatype>application/x-quorvane-proof</mediatype>"
                "<launchable type=\"desktop-id\">quorvane.desktop</launchable>")
foreach(check "appstreamcli;validate;--no-net;--pedantic;${root}/share/metainfo/org.quorvane.quorvane.metainfo.xml"
              "desktop-file-validate;${root}/share/applications/quorvane.desktop")
  execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result OR (check MATCHES "^desktop" AND NOT "${out}${err}" STREQUAL ""))
    list(GET check 0 tool)
    fail("${tool} refuses the installed file (${result}):\n${out}\n${err}")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "QV_INSTALLED_PREFIX=${root}" QT_QPA_PLATFORM=offscreen
          "${UI_TEST}" --gtest_filter=HelpUi.InstalledProgramFindsItsManual
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "[  PASSED  ] 1 test" passed)
if(result OR passed EQUAL -1)
  fail("the installed program does not find its manual:\n${out}\n${err}")
endif()

# ---- make install and make uninstall ----
# Runs the Makefile's target with the build already made (-o build), the
# arguments after it (variables, a command to run make with) put before make;
# make_result and make_output tell how it went.
function(try_make target)
  execute_process(COMMAND ${clean_env} "BUILD=${BUILD_DIR}" ${ARGN} make --no-print-directory -C "${SOURCE_DIR}" -o build ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(make_result "${result}" PARENT_SCOPE)
  set(make_output "${out}${err}" PARENT_SCOPE)
endfunction()
macro(run_make target)
  try_make(${target} ${ARGN})
  if(make_result)
    fail("make ${target} failed (${make_result}):\n${make_output}")
  endif()
endmacro()
function(files_under dir out)
  file(GLOB_RECURSE found LIST_DIRECTORIES true "${dir}/*")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A prefix with blanks, quotes and a "$", taken as typed: every file goes
# there, the desktop's databases are made there, and where applications
# look there no warning says they do not. A link at a file's name is
# replaced, not written through.
set(odd "${STAGE}/my 'odd' \"$prefix\"")
set(linked "${STAGE}/a link's target")
file(WRITE "${linked}" "not the install's")
file(MAKE_DIRECTORY "${odd}/usr/share/doc/quorvane")
file(CREATE_LINK "${linked}" "${odd}/usr/share/doc/quorvane/changelog.gz" SYMBOLIC)
run_make(install "PREFIX=${odd}/usr" "XDG_DATA_DIRS=${odd}/usr/share")
file(READ "${linked}" kept)
if(NOT kept STREQUAL "not the install's" OR IS_SYMLINK "${odd}/usr/share/doc/quorvane/changelog.gz"
   OR make_output MATCHES "not in the search path")
  fail("make install wrote through a link, or warned falsely:\n${make_output}")
endif()
foreach(f ${expected})
  if(NOT EXISTS "${odd}/usr/${f}")
    fail("make install with a prefix holding blanks did not install ${f}:\n${make_output}")
  endif()
endforeach()
find_program(update_mime update-mime-database)
if(update_mime AND NOT EXISTS "${odd}/usr/share/mime/mime.cache")
  fail("make install did not refresh the MIME database under its prefix")
endif()
# The uninstall removes only what the install wrote: a line added to its
# record for a file outside the install, or for one reached with "..", is
# skipped however right its checksum, and a file replaced since the install
# (say by a package) is left and named, and so is what lies behind a folder
# since replaced by a link, the link's target untouched and not counted.
# The rest goes, the databases and the folders the install made with it.
set(elsewhere "${STAGE}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}/help/images")
file(RENAME "${odd}/usr/share/quorvane/help/index.html" "${elsewhere}/help/index.html")
file(REMOVE_RECURSE "${odd}/usr/share/quorvane")
file(CREATE_LINK "${elsewhere}" "${odd}/usr/share/quorvane" SYMBOLIC)
set(victim "${STAGE}/not installed")
file(WRITE "${victim}" "a file of someone else's")
file(SHA256 "${victim}" sum)
file(APPEND "${BUILD_DIR}/installed_files.txt" "${sum}  ${victim}\n${sum}  ${odd}/usr/../../not installed\n")
set(replaced "${odd}/usr/share/doc/quorvane/copyright")
file(WRITE "${replaced}" "a package's copyright file")
run_make(uninstall)
if(NOT EXISTS "${victim}" OR NOT EXISTS "${replaced}")
  fail("make uninstall removed a file the install did not write:\n${make_output}")
endif()
list(LENGTH expected n)
list(LENGTH pages linked)
math(EXPR n "${n} - 1 - ${linked}")
if(NOT EXISTS "${elsewhere}/help/index.html" OR NOT IS_DIRECTORY "${elsewhere}/help/images"
   OR NOT make_output MATCHES "Removed ${n} files")
  fail("make uninstall went through a link, or counted what it left:\n${make_output}")
endif()
require_strings("${make_output}" "make uninstall's output" "changed since the install: ${replaced}"
                "holds a link (${odd}/usr/share/quorvane): ${odd}/usr/share/quorvane/help/index.html")
file(REMOVE "${odd}/usr/share/quorvane")
files_under("${odd}" left)
list(REMOVE_ITEM left "${odd}/usr" "${odd}/usr/share" "${odd}/usr/share/doc" "${odd}/usr/share/doc/quorvane" "${replaced}")
if(left)
  fail("make uninstall left behind:\n${left}\n${make_output}")
endif()

# DESTDIR: the files go into the staging folder and come out again; the
# prefix itself, outside it, is never touched (no database refreshed there),
# and neither is a program already there.
set(outside "${STAGE}/outside")
set(destdir "${STAGE}/dest dir")
file(MAKE_DIRECTORY "${outside}/share/mime/packages" "${outside}/share/applications")
file(WRITE "${outside}/bin/quorvane" "the program a package installed")
files_under("${outside}" before)
run_make(install "DESTDIR=${destdir}" "PREFIX=${outside}")
foreach(f ${expected})
  if(NOT EXISTS "${destdir}${outside}/${f}")
    fail("make install with DESTDIR did not stage ${f}:\n${make_output}")
  endif()
endforeach()
files_under("${outside}" after)
if(NOT after STREQUAL before)
  fail("make install with DESTDIR wrote outside it:\n${after}")
endif()
# An uninstall without that DESTDIR is refused, saying where the install
# went, and removes nothing anywhere.
try_make(uninstall)
string(FIND "${make_output}" "went to ${destdir}${outside} " named)
files_under("${outside}" after)
if(NOT make_result OR named EQUAL -1 OR NOT after STREQUAL before OR NOT EXISTS "${destdir}${outside}/bin/quorvane")
  fail("make uninstall without the DESTDIR of the install was not refused (${make_result}):\n${make_output}")
endif()
# Nor does a root uninstall follow a record that another user wrote (the
# build folder is theirs).
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  execute_process(COMMAND chown 65534 "${BUILD_DIR}/installed_files.txt")
  try_make(uninstall "DESTDIR=${destdir}")
  execute_process(COMMAND chown 0 "${BUILD_DIR}/installed_files.txt")
  if(NOT make_result OR NOT EXISTS "${destdir}${outside}/bin/quorvane")
    fail("a root make uninstall followed a record of another user's:\n${make_output}")
  endif()
endif()
run_make(uninstall "DESTDIR=${destdir}")
files_under("${destdir}" left)
files_under("${outside}" after)
if(left OR NOT after STREQUAL before)
  fail("make uninstall with DESTDIR left or touched:\n${left}\n${after}\n${make_output}")
endif()

# An install stopped by Ctrl+C (SIGINT to the whole job, sent by a cp that
# makes its copy first) at its first file or further on: its records name
# all it wrote, for make uninstall to remove, and no copy is left under a
# name of its own.
set(stops "${STAGE}/stops")
file(WRITE "${stops}/cp" [=[#!/bin/sh
/bin/cp "$@"
s=$?
n=$(($(cat "$0.n") + 1))
echo $n >"$0.n"
[ $n != "$STOP_AT" ] || kill -INT 0
exit $s
]=])
file(CHMOD "${stops}/cp" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(stop 1 12)
  file(WRITE "${stops}/cp.n" 0)
  try_make(install "PREFIX=${STAGE}/stopped/usr" "STOP_AT=${stop}" "PATH=${stops}:$ENV{PATH}" setsid -w)
  try_make(uninstall)
  if(make_result OR EXISTS "${STAGE}/stopped")
    fail("make uninstall after an install stopped at file ${stop} failed, or left:\n${make_output}")
  endif()
endforeach()

# A DESTDIR through a link, with "." and ".." parts, relative to the source
# folder (make's working folder), and with folders not there yet, and a
# prefix with doubled "/": installed where the link leads and removed whole,
# the folders made for it too.
file(MAKE_DIRECTORY "${STAGE}/dots")
file(CREATE_LINK "${STAGE}/dots" "${STAGE}/to dots" SYMBOLIC)
file(RELATIVE_PATH rel "${SOURCE_DIR}" "${STAGE}/to dots")
run_make(install "DESTDIR=./${rel}/../to dots/new/a" "PREFIX=//usr//")
if(NOT EXISTS "${STAGE}/dots/new/a/usr/bin/quorvane")
  fail("make install through a link did not install where it leads:\n${make_output}")
endif()
run_make(uninstall "DESTDIR=${STAGE}/dots/new/a")
files_under("${STAGE}/dots" left)
if(left)
  fail("make uninstall left behind:\n${left}\n${make_output}")
endif()
file(REMOVE "${STAGE}/to dots")

# What cannot be installed whole is refused before anything is written, in
# the script's own words: a ";" or "\" that cmake's install cannot carry, or
# a prefix the user may not write to (root drops to nobody for that), one on
# a read-only file system (mounted so in a namespace of its own), where root
# is told just that.
file(MAKE_DIRECTORY "${STAGE}/root's" "${STAGE}/read-only")
files_under("${STAGE}" before)
function(refused)
  try_make(install "${ARGN}")
  set(make_output "${make_output}" PARENT_SCOPE)
  files_under("${STAGE}" after)
  if(NOT make_result OR NOT make_output MATCHES "install-program: .*: nothing done" OR make_output MATCHES "CMake Error"
     OR NOT after STREQUAL before OR EXISTS "${BUILD_DIR}/installed_files.txt")
    fail("make install ${ARGN} was not refused before writing:\n${make_output}")
  endif()
endfunction()
refused("PREFIX=${STAGE}/semi\;colon")
refused("PREFIX=${STAGE}/back\\slash")
refused("DESTDIR=${STAGE}/back\\slash")
# A DESTDIR that the system takes, but not with the install's paths in it.
string(REPEAT "d" 200 part)
string(REPEAT "/${part}" 20 long)
refused("DESTDIR=${STAGE}${long}")
set(nobody setpriv --reuid=65534 --regid=65534 --clear-groups)
execute_process(COMMAND ${nobody} test -x "${SOURCE_DIR}/scripts/install-program" RESULT_VARIABLE blocked)
if(uid STREQUAL "0" AND NOT blocked)
  refused("PREFIX=${STAGE}/root's" ${nobody})
endif()
execute_process(COMMAND unshare -m true RESULT_VARIABLE no_namespace OUTPUT_QUIET ERROR_QUIET)
if(uid STREQUAL "0" AND NOT no_namespace)
  refused("PREFIX=${STAGE}/read-only/usr" unshare -m sh -c "mount -t tmpfs -o ro none \"$0\" && exec \"$@\""
          "${STAGE}/read-only")
  if(NOT make_output MATCHES "it is on a read-only file system")
    fail("root was not told the prefix is read-only:\n${make_output}")
  endif()
endif()

# ---- Another user nearby ----
# Root acts only where no other user (nobody) has a say, and refuses
# anything else before it writes or runs anything, naming the folder: a
# MIME folder of theirs with globs.new a link to a root-only file (the
# database tool would write through it), a menu folder of theirs with an
# entry linked to that file (the cache they read would tell of it), their
# link as the prefix or DESTDIR, leading to root's tree, their build folder
# (cmake's install runs its script).
function(refused_for folder)
  refused(${ARGN})
  require_strings("${make_output}" "make install's refusal" "another user may change ${folder} (")
endfunction()
if(uid STREQUAL "0" AND NOT blocked)
  set(secret "${STAGE}/root's secret")
  set(theirs "${STAGE}/their build")
  file(WRITE "${secret}" "[Desktop Entry]\nType=Application\nName=S\nExec=s\nMimeType=x-root/secret;\n")
  file(CHMOD "${secret}" PERMISSIONS OWNER_READ OWNER_WRITE)
  file(MAKE_DIRECTORY "${STAGE}/mime/share/mime" "${STAGE}/menu/share/applications" "${STAGE}/root's tree"
       "${theirs}/desktop")
  file(CREATE_LINK "${secret}" "${STAGE}/mime/share/mime/globs.new" SYMBOLIC)
  file(CREATE_LINK "${secret}" "${STAGE}/menu/share/applications/secret.desktop" SYMBOLIC)
  file(CREATE_LINK "${STAGE}/root's tree" "${STAGE}/their link" SYMBOLIC)
  file(WRITE "${theirs}/cmake_install.cmake"
       "file(WRITE \"${STAGE}/ran as root\" \"\")\ninclude(\"${BUILD_DIR}/cmake_install.cmake\")\n")
  execute_process(COMMAND chown -h 65534 "${STAGE}/mime/share/mime" "${STAGE}/menu/share/applications"
                          "${STAGE}/their link" "${theirs}")
  files_under("${STAGE}" before)
  refused_for("${STAGE}/mime/share/mime" "PREFIX=${STAGE}/mime")
  refused_for("${STAGE}/menu/share/applications" "PREFIX=${STAGE}/menu")
  refused_for("${STAGE}/their link" "PREFIX=${STAGE}/their link/usr")
  refused_for("${STAGE}/their link" "DESTDIR=${STAGE}/their link" "PREFIX=/usr")
  refused_for("${theirs}" "BUILD=${theirs}" "PREFIX=${STAGE}/from theirs")
  file(REMOVE_RECURSE "${STAGE}/mime" "${STAGE}/menu" "${STAGE}/root's tree" "${STAGE}/their link" "${theirs}")
endif()

# Where root's install or uninstall went into a folder another user owns,
# that user could swap a folder of it for a link while root ran: now
# refused, nothing reached through the link changes. ${owned}/usr is the
# install's root; fake_install() leaves it as an install of fake_files
# would, the records in folder ${records}, with DESTDIR ${owned} (prefix
# /usr) or without one (prefix ${owned}/usr), its MIME folder holding a
# database.
set(owned "${STAGE}/owned")
set(copy "${STAGE}/copy")
set(fake_files bin/quorvane share/mime/packages/quorvane.xml share/doc/quorvane/copyright
               share/doc/quorvane/changelog.gz)
foreach(i RANGE 30)
  list(APPEND fake_files share/quorvane/help/page${i}.html)
endforeach()
function(fake_install records with_destdir)
  set(lines "# quorvane install record 2\ndestdir:\nprefix:${owned}/usr\n")
  if(with_destdir)
    set(lines "# quorvane install record 2\ndestdir:${owned}\nprefix:/usr\n")
  endif()
  file(MAKE_DIRECTORY "${records}")
  foreach(f ${fake_files})
    file(WRITE "${owned}/usr/${f}" "${f}")
    file(SHA256 "${owned}/usr/${f}" sum)
    string(APPEND lines "${sum}  ${owned}/usr/${f}\n")
  endforeach()
  file(WRITE "${owned}/usr/share/mime/mime.cache" "a database")
  file(WRITE "${records}/installed_files.txt" "${lines}")
  execute_process(COMMAND find "${owned}/usr" -type d OUTPUT_FILE "${records}/installed_folders.txt")
endfunction()

# A user's own install with a folder they may not enter: its files are left,
# named and kept in the records, not counted as gone, and the uninstall
# fails; once it may be entered again, a second one removes them and every
# folder.
if(uid STREQUAL "0" AND NOT blocked)
  set(records "${STAGE}/nobody's build")
  fake_install("${records}" "")
  execute_process(COMMAND chown -R 65534:65534 "${owned}" "${records}")
  execute_process(COMMAND chmod 000 "${owned}/usr/share/doc")
  try_make(uninstall "BUILD=${records}" ${nobody})
  set(kept "")
  if(EXISTS "${records}/installed_files.txt")
    file(STRINGS "${records}/installed_files.txt" kept REGEX "/doc/")
  endif()
  list(LENGTH kept n)
  if(NOT make_result OR make_output MATCHES "gone" OR NOT make_output MATCHES "2 files could not be reached"
     OR NOT n EQUAL 2 OR NOT EXISTS "${owned}/usr/share/doc/quorvane/copyright")
    fail("make uninstall did not keep what it could not reach (${make_result}, ${n} kept):\n${make_output}")
  endif()
  require_strings("${make_output}" "make uninstall's output"
                  "${owned}/usr/share/doc may not be entered: ${owned}/usr/share/doc/quorvane/copyright")
  file(CHMOD "${owned}/usr/share/doc" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  run_make(uninstall "BUILD=${records}" ${nobody})
  files_under("${owned}" left)
  if(left OR EXISTS "${records}/installed_files.txt" OR NOT make_output MATCHES "Removed 2 files")
    fail("a second make uninstall did not remove what the first could not reach:\n${left}\n${make_output}")
  endif()
  file(REMOVE_RECURSE "${records}")
endif()

# The races, each try with a new copy: root's uninstall with a DESTDIR and
# without (whose MIME database step empties a folder), and root's install.
# QV_RACE_TRIES sets the tries of each kind.
set(tries 3)
if(DEFINED ENV{QV_RACE_TRIES})
  set(tries $ENV{QV_RACE_TRIES})
endif()
# The user's loop: once folder usr of the folder it is given is there,
# swaps it with a link to the other, and back (renameat2's RENAME_EXCHANGE:
# the folder is never missing), as fast as the kernel lets it or holding
# each for the seconds given, until root is done (a file "stop" there) or
# for 20 s at most.
file(WRITE "${STAGE}/swap.pl" [=[
use Config;
my ($owned, $copy, $hold) = @ARGV;
chdir $owned or die "$owned: $!";
symlink($copy, "link") or die "link: $!";
my $renameat2 = $Config{archname} =~ /^x86_64/ ? 316 : 276;
my $end = time + 20;
until (-e "stop" || time > $end) {
  syscall($renameat2, -100, my $a = "usr", -100, my $b = "link", 2);
  select(undef, undef, undef, $hold) if $hold;
}
]=])
string(JOIN " " user ${nobody})
set(racing bash -c "${user} perl \"$0\" \"$1\" \"$2\" \"$3\" &
\"\${@:4}\"
touch \"$1/stop\"
wait" "${STAGE}/swap.pl" "${owned}" "${copy}")
if(uid STREQUAL "0" AND NOT blocked)
  foreach(kind uninstall-destdir uninstall-prefix install-destdir)
    string(REGEX REPLACE "-.*" "" target "${kind}")
    string(REGEX MATCH "destdir" with_destdir "${kind}")
    set(where "")
    if(with_destdir)
      set(where "DESTDIR=${owned}" "PREFIX=/usr")
    endif()
    # Holding each state a little makes cmake's install write whole files
    # through the link; the uninstall's check is raced best by swapping fast.
    set(hold 0)
    if(target STREQUAL "install")
      set(hold 0.002)
    endif()
    set(touched 0)
    foreach(try RANGE 1 ${tries})
      file(REMOVE_RECURSE "${owned}" "${copy}")
      file(MAKE_DIRECTORY "${owned}" "${copy}")
      execute_process(COMMAND chown 65534 "${owned}")
      if(target STREQUAL "uninstall")
        fake_install("${BUILD_DIR}" "${with_destdir}")
        file(COPY "${owned}/usr/" DESTINATION "${copy}")
      else()
        # The install's folders, empty, so that what cmake writes through a
        # link finds its folder.
        file(COPY "${root}/" DESTINATION "${copy}" FILES_MATCHING PATTERN "-")
      endif()
      files_under("${copy}" before)
      try_make(${target} ${where} ${racing} ${hold})
      files_under("${copy}" after)
      if(NOT make_output MATCHES "Removed|Installed|install-program: |-- Installing")
        fail("${kind}: make did not run the install script:\n${make_output}")
      elseif(NOT after STREQUAL before)
        math(EXPR touched "${touched} + 1")
      endif()
      file(REMOVE "${BUILD_DIR}/installed_files.txt" "${BUILD_DIR}/installed_folders.txt")
    endforeach()
    if(touched)
      fail("${kind}: raced by another user, it changed a folder outside its root in ${touched} of ${tries} tries:\n${make_output}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${owned}" "${copy}")
endif()

restore_records()
file(REMOVE_RECURSE "${STAGE}")
