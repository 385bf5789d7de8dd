# Unpacks the solver library's PDF documents (gzipped by Debian) from SOURCE into TARGET.
# A missing document is skipped: the program reports it when asked to open it.
file(MAKE_DIRECTORY ${TARGET})
foreach(doc Alg-dds_x.pdf dll-description.pdf)
  if(EXISTS ${SOURCE}/${doc}.gz AND NOT EXISTS ${TARGET}/${doc})
    execute_process(COMMAND gzip -dc ${SOURCE}/${doc}.gz OUTPUT_FILE ${TARGET}/${doc}.part
                    RESULT_VARIABLE failed)
    if(failed)
      file(REMOVE ${TARGET}/${doc}.part)
      message(WARNING "Could not unpack ${SOURCE}/${doc}.gz")
    else()
      file(RENAME ${TARGET}/${doc}.part ${TARGET}/${doc})
    endif()
  elseif(EXISTS ${SOURCE}/${doc} AND NOT EXISTS ${TARGET}/${doc})
    file(COPY ${SOURCE}/${doc} DESTINATION ${TARGET})
  endif()
endforeach()
