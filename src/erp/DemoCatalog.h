// The fixed master data of the demo meat plant: companies, warehouses, product lines and
// the product catalogue (names, classification, shelf life, box weights).
#pragma once

#include "erp/RowWriter.h"

#include <vector>

namespace erp::demo {

struct CatalogCompany {
    Company company;
    QString initials;          // empty: the company has no logo
    quint32 colour = 0;
    double share = 0;          // share of the stock
};

struct CatalogProduct {
    Product product;
    double pesoMinimo = 10, pesoMaximo = 30;   // box weight range, kg
    int idadeMaxima = 60;                       // oldest stock usually kept, days
    bool congelado = false;
};

struct Catalog {
    std::vector<CatalogCompany> companies;
    std::vector<Warehouse> warehouses;
    std::vector<ProductLine> lines;
    std::vector<CatalogProduct> products;
};

const Catalog& catalog();

} // namespace erp::demo
