-- Compositions: the products (children) a product is made of.
CREATE TABLE ZORVA_VEN.COMPOSICAO (
    ID_COMPOSICAO              NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PRODUTO         NUMBER(10),
    SEQUENCIAL_PRODUTO_FILHO   NUMBER(10),
    -- How many of the child make the parent, and the composition's warehouse.
    QUANTIDADE           NUMBER(15,3),
    CODIGO_ALMOXARIFADO  NUMBER(10)
);
