# Installs the engine into a fresh prefix, then builds and runs a program
# against that tree with nothing but what tessel-engine.pc says.
#   -DBUILD_DIR= -DPROGRAM= (source) -DWORK_DIR= -DCXX= -DPKG_CONFIG=
#   -DEXTRA_FLAGS= (the build's sanitizer flags, ;-separated)
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component engine)
file(GLOB_RECURSE pc_files ${prefix}/*/tessel-engine.pc)
if(NOT pc_files)
  message(FATAL_ERROR "no tessel-engine.pc under ${prefix}")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})

run(${PKG_CONFIG} --cflags tessel-engine)
separate_arguments(cflags UNIX_COMMAND "${output}")
run(${PKG_CONFIG} --libs tessel-engine)
separate_arguments(libs UNIX_COMMAND "${output}")
run(${PKG_CONFIG} --variable=libdir tessel-engine)
string(STRIP "${output}" libdir)

# The library's versioned name, and the link name that points to it.
file(GLOB sonames ${libdir}/libTesselEngine.so.*)
if(NOT sonames OR NOT EXISTS ${libdir}/libTesselEngine.so)
  message(FATAL_ERROR "libTesselEngine.so and its versioned names are not all in ${libdir}")
endif()

run(${CXX} -std=c++20 ${EXTRA_FLAGS} ${cflags} ${PROGRAM} -o ${WORK_DIR}/program ${libs} -Wl,-rpath,${libdir})
run(${WORK_DIR}/program)
