-- Packages of products, with their own weight.
CREATE TABLE ZORVA_VEN.EMBALAGEM (
    ID_EMBALAGEM  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO     VARCHAR2(60),
    PESO          NUMBER(15,3)
);
