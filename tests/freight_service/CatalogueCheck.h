#pragma once
// The freight service's contract catalogue as committed (src/freight_service/catalogue), and the
// check of it against the totals the service publishes for its contracts: how many records,
// enumerations, arrays and fields of each kind, per namespace and per port, which ports declare
// each type, and the order of each record's fields.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zorva::freight::test {

struct Catalogue {
    nlohmann::json namespaces;
    nlohmann::json enumerations;
    nlohmann::json records;
    nlohmann::json arrays;
    nlohmann::json ports;

    static Catalogue load(const std::string& folder);
};

// The folder of the committed catalogue.
std::string catalogueFolder();

// Every difference between the catalogue and the published totals, one line each; empty when the
// catalogue holds them all.
std::vector<std::string> checkCatalogue(const Catalogue& catalogue);

} // namespace zorva::freight::test
