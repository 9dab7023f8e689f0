-- Payment forms of the points of sale with the tax authority's payment code ('01' cash, ...).
CREATE TABLE ZORVA_PDV.FORMA_PAGAMENTO (
    ID_FORMA_PAGAMENTO            NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                     VARCHAR2(60),
    CODIGO_FORMA_PGTO_SEFAZ       VARCHAR2(2),
    ATIVO                         NUMBER(1)
);
