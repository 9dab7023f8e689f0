-- Entities (people and companies) the point of sale knows.
CREATE TABLE ZORVA_PDV.ENTIDADE (
    ID_ENTIDADE                   NUMBER(10) NOT NULL PRIMARY KEY,
    CPF_CNPJ                      VARCHAR2(14),
    NAO_CONTRIBUINTE_ICMS         NUMBER(1)
);
