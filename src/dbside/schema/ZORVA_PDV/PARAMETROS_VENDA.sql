-- Sales parameters of a company: the series of its NF-e.
CREATE TABLE ZORVA_PDV.PARAMETROS_VENDA (
    CODIGO_EMPRESA                NUMBER(4) NOT NULL PRIMARY KEY,
    SERIE                         VARCHAR2(3)
);
