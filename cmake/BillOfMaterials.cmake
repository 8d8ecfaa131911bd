# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set's bill of materials, SPDX 2.3 in JSON, written by a
# function of its own, so that a test of the build reads one back field by
# field without making the whole set (tests/bom_write_check.cmake).
#
#   complex_demo_write_bom(DIR NAME VERSION COMMIT FILE...)
#
# writes DIR/NAME: the project at VERSION, built from COMMIT, and each FILE
# of DIR with its checksums, its licence and how it was built, from the
# caller's variables licence_KEY and built_KEY (KEY: the file's name as a C
# identifier), dated from SOURCE_DATE_EPOCH (the commit's time).
function(complex_demo_write_bom dir bom_name version commit)
    string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)
    set(entries "")
    set(relations "")
    set(number 0)
    set(separator "")
    foreach(name IN LISTS ARGN)
        math(EXPR number "${number} + 1")
        string(MAKE_C_IDENTIFIER "${name}" key)
        file(SHA256 ${dir}/${name} sha256)
        file(SHA1 ${dir}/${name} sha1)
        string(APPEND entries "${separator}
    {
      \"SPDXID\": \"SPDXRef-File-${number}\",
      \"fileName\": \"./${name}\",
      \"checksums\": [
        {\"algorithm\": \"SHA256\", \"checksumValue\": \"${sha256}\"},
        {\"algorithm\": \"SHA1\", \"checksumValue\": \"${sha1}\"}
      ],
      \"licenseConcluded\": \"${licence_${key}}\",
      \"copyrightText\": \"2026 the complex-demo authors\",
      \"comment\": \"${built_${key}}\"
    }")
        string(APPEND relations "${separator}
    {\"spdxElementId\": \"SPDXRef-Package\", \"relationshipType\": \"CONTAINS\", \"relatedSpdxElement\": \"SPDXRef-File-${number}\"}")
        set(separator ",")
    endforeach()
    file(WRITE ${dir}/${bom_name} "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"complex-demo ${version} release set\",
  \"documentNamespace\": \"https://complex-demo.invalid/spdx/${commit}\",
  \"creationInfo\": {
    \"created\": \"${created}\",
    \"creators\": [\"Organization: the complex-demo authors\", \"Tool: cmake/ReleaseSet.cmake\"]
  },
  \"documentDescribes\": [\"SPDXRef-Package\"],
  \"packages\": [
    {
      \"SPDXID\": \"SPDXRef-Package\",
      \"name\": \"complex-demo\",
      \"versionInfo\": \"${version}\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"MIT\",
      \"licenseDeclared\": \"MIT\",
      \"copyrightText\": \"2026 the complex-demo authors\"
    }
  ],
  \"files\": [${entries}
  ],
  \"relationships\": [${relations}
  ]
}
")
endfunction()
