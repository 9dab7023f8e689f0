-- Sales orders, with the taxpayer observation a branch sale carries on its NF-e (OBS_CONT) and
-- the collection species the order is charged with.
CREATE TABLE ZORVA_VEN.PEDIDO (
    NUMERO_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    OBS_CONT       VARCHAR2(60),
    ESPECIE_COBRANCA  NUMBER(10),
    -- The order's category.
    SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10)
);
