-- Rural properties a coupon may be delivered to (their address replaces the customer's).
CREATE TABLE ZORVA_PDV.PROPRIEDADE_RURAL (
    ID_PROPRIEDADE_RURAL          NUMBER(10) NOT NULL PRIMARY KEY,
    CNPJ_PROPRIEDADE              VARCHAR2(18),
    ENDERECO                      VARCHAR2(100),
    NUMERO                        VARCHAR2(10),
    BAIRRO                        VARCHAR2(60),
    CEP                           VARCHAR2(9),
    TELEFONE                      VARCHAR2(20)
);
