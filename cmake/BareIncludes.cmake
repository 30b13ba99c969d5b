# Until every include names its folder, each layer's own folders are on its include path by
# themselves too, so that a bare "ImageRecord.h" is found as before; a layer still sees only
# what it may see, in either form. scripts/name-includes.py writes every include with its
# folder and then removes this file.
foreach(layer ${VORDANE_LAYERS})
    foreach(folder ${VORDANE_LAYER_${layer}_FOLDERS})
        target_include_directories(v${layer} PUBLIC ${CMAKE_SOURCE_DIR}/${folder})
    endforeach()
endforeach()
