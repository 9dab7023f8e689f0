-- Card operators (brands) of a card network, with the entity that holds their CNPJ.
CREATE TABLE ZORVA_PDV.CARTAO_OPERADORA (
    ID_CARTAO_OPERADORA           NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                     VARCHAR2(60),
    REDE_CARTAO                   VARCHAR2(60),
    ID_ENTIDADE                   NUMBER(10)
);
