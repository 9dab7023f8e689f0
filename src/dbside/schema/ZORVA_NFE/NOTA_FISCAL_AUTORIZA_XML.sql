-- Entities authorised to fetch an NF-e's XML from the tax authority (AUTXML).
CREATE TABLE ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML (
    ID_NOTA_FISCAL_AUTORIZA_XML  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_FISCAL               NUMBER(10) NOT NULL,
    ID_ENTIDADE                  NUMBER(10) NOT NULL
);
